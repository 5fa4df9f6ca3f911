#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

/// The JSON object an action request carries, read field by field; what is missing or of the wrong kind is a
/// RequestError that names the field.
class RequestBody {
public:
    /// Throws RequestError for a body that is not a JSON object. An empty body is an empty object.
    explicit RequestBody(const std::string &text);

    [[nodiscard]] std::string text(std::string_view field) const;
    /// The field's value, or `absent` when the body has no such field.
    [[nodiscard]] bool flag(std::string_view field, bool absent) const;
    /// A control's value as a player enters it: a text as it stands, a number in decimal, true or false.
    [[nodiscard]] std::string controlValue(std::string_view field) const;

private:
    [[nodiscard]] const nlohmann::json &field(std::string_view name) const;

    nlohmann::json body_;
};
