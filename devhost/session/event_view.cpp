#include "session/event_view.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <sstream>
#include <string_view>
#include <utility>

#include "text/format_codes.h"
#include "text/utf8_text.h"

namespace {

/// Characters that take two columns in a fixed-width font: East Asian wide and full-width ones.
constexpr std::pair<char32_t, char32_t> kWide[] = {
    {0x1100, 0x115f}, {0x2e80, 0x303e},   {0x3041, 0x33ff},   {0x3400, 0x4dbf},   {0x4e00, 0x9fff},
    {0xa000, 0xa4cf}, {0xac00, 0xd7a3},   {0xf900, 0xfaff},   {0xfe30, 0xfe4f},   {0xff00, 0xff60},
    {0xffe0, 0xffe6}, {0x1f300, 0x1f64f}, {0x1f900, 0x1f9ff}, {0x20000, 0x3fffd},
};

/// How many columns the text takes where it is shown, its "§" codes drawn rather than shown.
std::size_t columns(std::string_view text)
{
    std::size_t width = 0;
    scanFormatCodes(
        text,
        [&](std::string_view plain) {
            while (!plain.empty()) {
                const auto character = firstUtf8Char(plain);
                plain.remove_prefix(std::max<std::size_t>(character.bytes, 1));
                const auto wide = std::any_of(std::begin(kWide), std::end(kWide), [&](const auto &range) {
                    return character.code >= range.first && character.code <= range.second;
                });
                width += wide ? 2 : 1;
            }
        },
        [](char32_t) {});
    return width;
}

/// The prefix in front of the first line and spaces of the same width in front of the others.
std::string alignedLines(const std::string &prefix, const std::string &plainPrefix, const std::string &text)
{
    std::istringstream lines(text);
    std::string out = prefix;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        out += (first ? "" : "\n" + std::string(columns(plainPrefix), ' ')) + line;
        first = false;
    }
    return out + "§r";
}

}  // namespace

std::string eventView(const HostEvent &event)
{
    switch (event.kind) {
    case HostEvent::Kind::Log:
        return (event.error ? "§c[" : "§8[") + event.subject + "]§r " + event.text + "§r";
    case HostEvent::Kind::Message: {
        const auto plainPrefix = "to " + event.subject + (event.error ? " (error): " : ": ");
        return alignedLines("§7" + plainPrefix + "§r", plainPrefix, event.text);
    }
    case HostEvent::Kind::FormOpened:
        return "§7" + event.subject + " sees the form§r " + event.text + "§r §7(form " + event.subject + " shows it)§r";
    case HostEvent::Kind::FormClosed:
        return "§7" + event.subject + " closed the form§r";
    case HostEvent::Kind::Command:
        return "§8" + event.subject + " ran \"" + event.text + "\": " + (event.error ? "§cfailed" : "§2ok") + "§r";
    case HostEvent::Kind::PlayerChanged:
        return "§7" + event.subject + " " + event.text + "§r";
    case HostEvent::Kind::AnswerSent:
        return "§7" + event.subject + " submits " + event.text + "§r";
    case HostEvent::Kind::Reloaded:
        return "§7" + event.text + "§r";
    case HostEvent::Kind::ReloadFailed:
        return "§c" + event.text + "§r";
    }
    return event.text;
}
