#include "form/answer_elements.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavrin::detail {

namespace {

// 2^63 exactly; every double below it and at or above its negation converts to int64 without overflow.
constexpr double kInt64Bound = 9223372036854775808.0;

std::int64_t truncateToInt64(double value)
{
    if (!(value < kInt64Bound)) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (value < -kInt64Bound) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(value);
}

[[noreturn]] void throwNotANumber(const nlohmann::json &element)
{
    throw nlohmann::json::type_error::create(302, std::string("type must be number, but is ") + element.type_name(),
                                             &element);
}

}  // namespace

const nlohmann::json &answerElement(const nlohmann::json &answer, std::size_t index)
{
    static const nlohmann::json missing;
    if (answer.is_null() || (answer.is_array() && index >= answer.size())) {
        return missing;
    }
    return answer[index];
}

std::int64_t readChoice(const nlohmann::json &element)
{
    switch (element.type()) {
    case nlohmann::json::value_t::boolean:
        return element.get<bool>() ? 1 : 0;
    case nlohmann::json::value_t::number_integer:
        return element.get<std::int64_t>();
    case nlohmann::json::value_t::number_unsigned: {
        const auto value = element.get<std::uint64_t>();
        return value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(value);
    }
    case nlohmann::json::value_t::number_float:
        return truncateToInt64(element.get<double>());
    default:
        throwNotANumber(element);
    }
}

std::optional<std::int32_t> readSliderValue(const nlohmann::json &element)
{
    if (!element.is_number()) {
        throwNotANumber(element);
    }
    const double rounded = std::round(element.get<double>());
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max())) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

std::optional<std::int32_t> readTextValue(const nlohmann::json &element)
{
    const auto text = element.get<std::string>();
    try {
        return std::stoi(text);
    }
    catch (const std::invalid_argument &) {
        return std::nullopt;
    }
    catch (const std::out_of_range &) {
        return std::nullopt;
    }
}

}  // namespace tavrin::detail
