#include "console/columns.h"

#include <utility>

std::string padded(std::string text, std::size_t width)
{
    text.resize(std::max(width, text.size()), ' ');
    return text;
}

std::string helpRow(std::string usage, std::string_view summary, std::size_t usageWidth)
{
    return "  " + padded(std::move(usage), usageWidth) + std::string(summary) + "\n";
}
