#include "session/event_view.h"

#include <sstream>

namespace {

/// The prefix in front of the first line and spaces of the same width in front of the others. Prefixes are
/// ASCII, so their width is their length.
std::string alignedLines(const std::string &prefix, const std::string &plainPrefix, const std::string &text)
{
    std::istringstream lines(text);
    std::string out = prefix;
    bool first = true;
    for (std::string line; std::getline(lines, line);) {
        out += (first ? "" : "\n" + std::string(plainPrefix.size(), ' ')) + line;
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
    }
    return event.text;
}
