#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace devhost {

/// A console line's arguments, taken one by one, by the one grammar every command and expect- line follows
/// (grammar()); what is missing, malformed or left over is a ConsoleError that names it.
class Arguments {
public:
    explicit Arguments(const std::string &text);

    /// The next word: up to the next blank, or a "quoted" text.
    std::string word(std::string_view what);
    /// The next word, which must be a whole number.
    std::size_t wholeNumber(std::string_view what);
    /// Everything that is left, as it stands, which must not be empty.
    std::string rest(std::string_view what);
    [[nodiscard]] bool empty() const;
    /// Nothing may be left.
    void end() const;

    /// The grammar in words, for help.
    static std::string grammar();

private:
    std::string rest_;
};

}  // namespace devhost
