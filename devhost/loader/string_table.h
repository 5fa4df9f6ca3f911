#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

namespace devhost {

/// The NUL-ended texts of a table of strings in a file (an ELF string table, or a whole PE image), found without
/// reading any byte of the table twice, however many of the file's names point into one long text.
class StringTable {
public:
    /// The table's bytes, which must outlive it and the texts it gives.
    explicit StringTable(std::string_view bytes);

    /// The text from offset `at` to its NUL, as a view of the table's bytes; nothing when `at` lies past the table
    /// or no NUL ends the text within it.
    [[nodiscard]] std::optional<std::string_view> text(std::uint64_t at);
    [[nodiscard]] std::uint64_t size() const;

private:
    std::string_view bytes_;
    /// The stretches already read, each ended by a NUL: the NUL's offset, and where the stretch starts.
    std::map<std::uint64_t, std::uint64_t> read_;
};

}  // namespace devhost
