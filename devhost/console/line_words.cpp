#include "console/line_words.h"

#include "text/visible_text.h"

namespace devhost {

namespace {

constexpr std::string_view kBlanks = " \t";

}  // namespace

SplitLine splitFirstWord(std::string_view line)
{
    const auto text = trimmed(line);
    const auto end = text.find_first_of(kBlanks);
    if (end == std::string::npos) {
        return SplitLine{text, ""};
    }
    const auto rest = text.find_first_not_of(kBlanks, end);
    return SplitLine{text.substr(0, end), text.substr(rest)};
}

std::string trimmed(std::string_view line)
{
    const auto begin = line.find_first_not_of(kBlanks);
    if (begin == std::string_view::npos) {
        return "";
    }
    const auto end = line.find_last_not_of(kBlanks);
    return std::string(line.substr(begin, end - begin + 1));
}

std::string unescaped(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += text[i + 1] == 'n' ? '\n' : '\\';
            ++i;
        }
        else {
            out += text[i];
        }
    }
    return out;
}

std::string escaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += "\\n";
        }
        else if (c == '\\') {
            out += "\\\\";
        }
        else {
            out += c;
        }
    }
    // Any other control character is written out too, so that a text compared in a script never acts on the
    // terminal it is reported to.
    return visibleText(out);
}

}  // namespace devhost
