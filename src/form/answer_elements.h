#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavrin::detail {

/// The answer's element at index. An answer that parsed to null counts as an empty array and an element past
/// the end reads as null; any other non-array answer raises the library's type error.
const nlohmann::json &answerElement(const nlohmann::json &answer, std::size_t index);

/// A drop-down or switch position. Booleans read as 0 or 1 and fractions are cut toward zero; the result is
/// wide enough that no JSON number wraps into a valid choice. Non-numbers raise the library's type error.
std::int64_t readChoice(const nlohmann::json &element);

/// A slider's value, rounded to the nearest integer with halves away from zero; nothing when that lies
/// outside 32 bits. Anything but a number, booleans included, raises the library's type error.
std::optional<std::int32_t> readSliderValue(const nlohmann::json &element);

/// A text input's value, read as std::stoi reads it (leading blanks, sign, digits, rest ignored); nothing
/// when there are no digits or the number lies outside 32 bits. A non-string raises the library's type error.
std::optional<std::int32_t> readTextValue(const nlohmann::json &element);

}  // namespace tavrin::detail
