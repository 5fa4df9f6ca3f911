#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace devhost {

/// The JSON object an action request carries, read field by field. Every field the action takes must be there and
/// of its kind, and no other may be: a missing, misspelt or mistyped field is a RequestError that names it.
class RequestBody {
public:
    /// Throws RequestError for a body that is not a JSON object or whose fields are not exactly `fields`. An
    /// empty body is an empty object.
    RequestBody(const std::string &text, const std::vector<std::string_view> &fields);

    [[nodiscard]] std::string text(std::string_view field) const;
    [[nodiscard]] bool flag(std::string_view field) const;
    /// A control's value as a player enters it: a text as it stands, a number in decimal, true or false.
    [[nodiscard]] std::string controlValue(std::string_view field) const;

private:
    [[nodiscard]] const nlohmann::json &field(std::string_view name) const;

    nlohmann::json body_;
};

}  // namespace devhost
