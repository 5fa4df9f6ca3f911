#include "loader/string_table.h"

namespace devhost {

StringTable::StringTable(std::string_view bytes) : bytes_(bytes) {}

std::optional<std::string_view> StringTable::text(std::uint64_t at)
{
    if (at >= bytes_.size()) {
        return std::nullopt;
    }
    // The first stretch read whose NUL lies at or after `at`: it ends this text too when it starts before it, and
    // otherwise the bytes up to its start are all that is left to read.
    auto stretch = read_.lower_bound(at);
    if (stretch == read_.end() || stretch->second > at) {
        const auto limit = stretch == read_.end() ? bytes_.size() : stretch->second;
        const auto nul = bytes_.substr(0, limit).find('\0', at);
        if (nul != std::string_view::npos) {
            stretch = read_.emplace(nul, at).first;
        }
        else if (stretch == read_.end()) {
            return std::nullopt;
        }
        else {
            stretch->second = at;
        }
    }
    return bytes_.substr(at, stretch->first - at);
}

std::uint64_t StringTable::size() const
{
    return bytes_.size();
}

}  // namespace devhost
