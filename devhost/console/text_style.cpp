#include "console/text_style.h"

#include "text/bedrock_format_codes.h"
#include "text/format_codes.h"
#include "text/visible_text.h"

namespace devhost {

TextStyle::TextStyle(bool colour) : colour_(colour) {}

std::string TextStyle::render(const ShownText &text) const
{
    std::string out;
    bool styled = false;
    for (const auto &part : text.parts()) {
        if (part.typed) {
            out += visibleText(part.text);
            continue;
        }
        scanFormatCodes(
            part.text, [&](std::string_view plain) { out += visibleText(plain, true); },
            [&](char32_t character) {
                const FormatCode *code = findFormatCode(character);
                if (colour_ && code != nullptr && !code->ansi.empty()) {
                    out += "\x1b[";
                    out += code->ansi;
                    out += 'm';
                    styled = code->effect != FormatEffect::Reset;
                }
            });
    }
    if (styled) {
        out += "\x1b[0m";
    }
    return out;
}

std::string stripCodes(std::string_view text)
{
    return TextStyle(false).render(std::string(text));
}

}  // namespace devhost
