#include "text/visible_text.h"

#include <cstdio>

#include "text/unicode_classes.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

std::string hexEscape(const char *format, unsigned value)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string visibleText(std::string_view text, bool keepNewlines)
{
    std::string out;
    while (!text.empty()) {
        const auto character = firstUtf8Char(text);
        if (character.bytes == 0) {
            out += hexEscape("\\x%02x", static_cast<unsigned char>(text.front()));
            text.remove_prefix(1);
            continue;
        }
        const auto code = character.code;
        if (code == '\n' && keepNewlines) {
            out += '\n';
        }
        else if (isControl(code) || isFormatCharacter(code)) {
            const auto *format = code < 0x80 ? "\\x%02x" : code <= 0xffff ? "\\u%04x" : "\\U%08x";
            out += hexEscape(format, static_cast<unsigned>(code));
        }
        else {
            out += text.substr(0, character.bytes);
        }
        text.remove_prefix(character.bytes);
    }
    return out;
}

}  // namespace devhost
