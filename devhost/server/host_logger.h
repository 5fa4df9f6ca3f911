#pragma once

#include <sdk_surfaces.h>

#include <endstone/logger.h>

#include <string>
#include <vector>

#include "server/host_event.h"

/// A logger that tags each line with its name, as the framework tags a plugin's lines with its prefix. Lines
/// below its level (information, to begin with) are dropped.
class HostLogger : public endstone::devhost::LoggerSurface {
public:
    HostLogger(std::string name, const EventSink &sink);

    void setLevel(Level level) override;
    [[nodiscard]] bool isEnabledFor(Level level) const override;
    [[nodiscard]] std::string_view getName() const override;
    void log(Level level, std::string_view message) const override;

    /// Every line logged so far, as shown: "[name] message".
    [[nodiscard]] const std::vector<std::string> &lines() const;

private:
    std::string name_;
    const EventSink &sink_;
    Level level_ = Level::Info;
    mutable std::vector<std::string> lines_;
};
