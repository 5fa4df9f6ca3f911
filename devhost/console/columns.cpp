#include "console/columns.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "text/display_width.h"
#include "text/format_codes.h"

namespace devhost {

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
        out += (first ? "" : "\n" + std::string(displayWidth(withoutFormatCodes(lead)), ' ')) + line;
        first = false;
    }
    return out;
}

}  // namespace devhost
