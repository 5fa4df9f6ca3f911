#include "console/text_style.h"

#include <map>

#include "server/format_codes.h"
#include "server/visible_text.h"

namespace {

/// The ANSI parameter for each code the terminal can show; other codes are dropped.
const std::map<char32_t, std::string_view> &ansiCodes()
{
    static const std::map<char32_t, std::string_view> codes{
        {'0', "30"}, {'1', "34"}, {'2', "32"}, {'3', "36"}, {'4', "31"}, {'5', "35"}, {'6', "33"}, {'7', "37"},
        {'8', "90"}, {'9', "94"}, {'a', "92"}, {'b', "96"}, {'c', "91"}, {'d', "95"}, {'e', "93"}, {'f', "97"},
        {'g', "33"}, {'l', "1"},  {'o', "3"},  {'n', "4"},  {'m', "9"},  {'r', "0"},
    };
    return codes;
}

}  // namespace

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
            [&](char32_t code) {
                const auto found = ansiCodes().find(code);
                if (colour_ && found != ansiCodes().end()) {
                    out += "\x1b[";
                    out += found->second;
                    out += 'm';
                    styled = found->first != 'r';
                }
            });
    }
    if (styled) {
        out += "\x1b[0m";
    }
    return out;
}

bool TextStyle::colour() const
{
    return colour_;
}

std::string stripCodes(std::string_view text)
{
    return TextStyle(false).render(std::string(text));
}
