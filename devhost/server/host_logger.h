#pragma once

#include <sdk_surfaces.h>

#include <endstone/logger.h>

#include <string>

#include "server/bounded_record.h"
#include "server/host_event.h"

namespace devhost {

/// A logger that tags each line with its name, as the framework tags a plugin's lines with its prefix. Lines
/// below its level (information, to begin with) are dropped.
class HostLogger : public endstone::devhost::LoggerSurface {
public:
    HostLogger(std::string name, const EventSink &sink);

    /// Tags the lines from now on with another name, as a plugin loaded again may bring another prefix.
    void rename(std::string name);
    void setLevel(Level level) override;
    [[nodiscard]] bool isEnabledFor(Level level) const override;
    [[nodiscard]] std::string_view getName() const override;
    void log(Level level, std::string_view message) const override;

    /// The latest lines logged, as shown: "[name] message".
    [[nodiscard]] const BoundedRecord<std::string> &lines() const;

private:
    std::string name_;
    const EventSink &sink_;
    Level level_ = Level::Info;
    mutable BoundedRecord<std::string> lines_;
};

}  // namespace devhost
