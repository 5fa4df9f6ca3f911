#include "web/request_body.h"

#include "web/request_error.h"

namespace {

constexpr int kBadRequest = 400;

}  // namespace

RequestBody::RequestBody(const std::string &text)
{
    try {
        body_ = text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text);
    }
    catch (const nlohmann::json::parse_error &error) {
        throw RequestError(kBadRequest, std::string("the body is not JSON: ") + error.what());
    }
    if (!body_.is_object()) {
        throw RequestError(kBadRequest, "the body must be a JSON object, not " + std::string(body_.type_name()));
    }
}

const nlohmann::json &RequestBody::field(std::string_view name) const
{
    const auto found = body_.find(name);
    if (found == body_.end()) {
        throw RequestError(kBadRequest, "the body has no \"" + std::string(name) + "\"");
    }
    return *found;
}

std::string RequestBody::text(std::string_view name) const
{
    const auto &value = field(name);
    if (!value.is_string()) {
        throw RequestError(kBadRequest, "\"" + std::string(name) + "\" must be a text, not " + value.type_name());
    }
    return value.get<std::string>();
}

bool RequestBody::flag(std::string_view name, bool absent) const
{
    if (!body_.contains(name)) {
        return absent;
    }
    const auto &value = field(name);
    if (!value.is_boolean()) {
        throw RequestError(kBadRequest,
                           "\"" + std::string(name) + "\" must be true or false, not " + value.type_name());
    }
    return value.get<bool>();
}

std::string RequestBody::controlValue(std::string_view name) const
{
    const auto &value = field(name);
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    throw RequestError(kBadRequest, "\"" + std::string(name) + "\" must be a number, a text or true/false, not " +
                                        value.type_name());
}
