#include "session/event_words.h"

#include "text/overloaded.h"

namespace devhost {

namespace {

EventWords hostEventWords(const HostEvent &event)
{
    using Part = EventWords::Part;
    switch (event.kind) {
    case HostEvent::Kind::Log:
        return {(event.error ? "§c[" : "§8[") + event.subject + "]§r ", {Part{event.text + "§r"}}};
    case HostEvent::Kind::Message:
        return {"§7to " + event.subject + (event.error ? " (error): " : ": ") + "§r", {Part{event.text + "§r"}}};
    case HostEvent::Kind::FormOpened:
        return {{},
                {Part{"§7" + event.subject + " sees the form§r " + event.text + "§r §7(form " + event.subject +
                      " shows it)§r"}}};
    case HostEvent::Kind::FormClosed:
        return {{}, {Part{"§7" + event.subject + " closed the form§r"}}};
    case HostEvent::Kind::Command:
        return {{},
                {Part{"§8" + event.subject + " ran \"" + event.text + "\": " + (event.error ? "§cfailed" : "§2ok") +
                      "§r"}}};
    }
    return {{}, {Part{event.text}}};
}

EventWords sessionEventWords(const SessionEvent &event)
{
    using Part = EventWords::Part;
    switch (event.kind) {
    case SessionEvent::Kind::PlayerChanged:
        return {{}, {Part{"§7"}, Part{event.subject, true}, Part{" " + event.text + "§r"}}};
    case SessionEvent::Kind::AnswerSent:
        return {{}, {Part{"§7"}, Part{event.subject, true}, Part{" submits "}, Part{event.text, true}, Part{"§r"}}};
    case SessionEvent::Kind::Reloaded:
        return {{}, {Part{"§7" + event.text + "§r"}}};
    case SessionEvent::Kind::ReloadFailed:
        return {{}, {Part{"§c" + event.text + "§r"}}};
    }
    return {{}, {Part{event.text}}};
}

}  // namespace

std::string EventWords::joined() const
{
    std::string all;
    for (const auto &part : text) {
        all += part.text;
    }
    return all;
}

EventWords eventWords(const HostOrSessionEvent &event)
{
    return std::visit(Overloaded{[](const HostEvent &happened) { return hostEventWords(happened); },
                                 [](const SessionEvent &done) { return sessionEventWords(done); }},
                      event);
}

}  // namespace devhost
