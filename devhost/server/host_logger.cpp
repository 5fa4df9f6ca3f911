#include "server/host_logger.h"

namespace devhost {

HostLogger::HostLogger(std::string name, const EventSink &sink) : name_(std::move(name)), sink_(sink) {}

void HostLogger::rename(std::string name)
{
    name_ = std::move(name);
}

void HostLogger::setLevel(Level level)
{
    level_ = level;
}

bool HostLogger::isEnabledFor(Level level) const
{
    return level != Level::Off && level >= level_;
}

std::string_view HostLogger::getName() const
{
    return name_;
}

void HostLogger::log(Level level, std::string_view message) const
{
    if (!isEnabledFor(level)) {
        return;
    }
    lines_.push_back("[" + name_ + "] " + std::string(message));
    if (sink_) {
        sink_(HostEvent{HostEvent::Kind::Log, name_, std::string(message), level >= Level::Warning});
    }
}

const BoundedRecord<std::string> &HostLogger::lines() const
{
    return lines_;
}

}  // namespace devhost
