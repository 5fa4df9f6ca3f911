#pragma once

#include <string>
#include <string_view>

/// A console line's arguments, taken one by one; what is missing or left over is a ConsoleError that names it.
class Arguments {
public:
    explicit Arguments(std::string text);

    /// The next word.
    std::string word(std::string_view what);
    /// Everything that is left, which must not be empty.
    std::string rest(std::string_view what);
    [[nodiscard]] bool empty() const;
    /// Nothing may be left.
    void end() const;

private:
    std::string rest_;
};
