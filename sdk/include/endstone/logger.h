#pragma once

#include <fmt/format.h>

#include <string_view>
#include <utility>

namespace endstone {

/// A named log channel; the host decides where its lines go.
class Logger {
public:
    enum Level {
        Trace = 0,
        Debug = 1,
        Info = 2,
        Warning = 3,
        Error = 4,
        Critical = 5,
        Off = 6,
    };

    virtual ~Logger() = default;

    virtual void setLevel(Level level) = 0;
    [[nodiscard]] virtual bool isEnabledFor(Level level) const = 0;
    [[nodiscard]] virtual std::string_view getName() const = 0;
    /// Writes the line when the level is enabled.
    virtual void log(Level level, std::string_view message) const = 0;

    void info(std::string_view message) const
    {
        log(Level::Info, message);
    }

    void error(std::string_view message) const
    {
        log(Level::Error, message);
    }

    template <typename Arg, typename... Args>
    void info(fmt::format_string<Arg, Args...> format, Arg &&arg, Args &&...args) const
    {
        log(Level::Info, fmt::format(format, std::forward<Arg>(arg), std::forward<Args>(args)...));
    }
};

}  // namespace endstone
