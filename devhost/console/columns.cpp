#include "console/columns.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "text/format_codes.h"
#include "text/unicode_classes.h"
#include "text/utf8_text.h"

namespace devhost {

namespace {

/// Characters that take two columns in a fixed-width font: East Asian wide and full-width ones.
constexpr CodeRange kWide[] = {
    {0x1100, 0x115f}, {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},   {0x4e00, 0x9fff},
    {0xa000, 0xa4cf}, {0xac00, 0xd7a3},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f},   {0xff00, 0xff60},
    {0xffe0, 0xffe6}, {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd},
};

/// How many columns the text takes on the terminal, its "§" codes drawn rather than shown.
std::size_t columns(std::string_view text)
{
    const std::string drawn = withoutFormatCodes(text);
    std::size_t width = 0;
    for (std::string_view rest = drawn; !rest.empty();) {
        const auto character = firstUtf8Char(rest);
        rest.remove_prefix(std::max<std::size_t>(character.bytes, 1));
        width += inRanges(kWide, character.code) ? 2 : 1;
    }
    return width;
}

}  // namespace

std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

std::string helpRow(std::string usage, std::string_view summary, std::size_t usageWidth)
{
    return "  " + padded(std::move(usage), usageWidth) + std::string(summary) + "\n";
}

std::string hangingLines(const std::string &lead, const std::string &text)
{
    std::istringstream lines(text);
    std::string out = lead;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        out += (first ? "" : "\n" + std::string(columns(lead), ' ')) + line;
        first = false;
    }
    return out;
}

}  // namespace devhost
