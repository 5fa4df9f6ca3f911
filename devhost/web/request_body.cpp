#include "web/request_body.h"

#include <algorithm>

#include "text/visible_text.h"
#include "web/request_error.h"

namespace devhost {

namespace {

constexpr int kBadRequest = 400;

std::string inQuotes(std::string_view name)
{
    return "\"" + visibleText(name) + "\"";
}

RequestError missing(std::string_view name)
{
    return RequestError(kBadRequest, "the body has no " + inQuotes(name));
}

std::string listed(const std::vector<std::string_view> &fields)
{
    if (fields.empty()) {
        return "none";
    }
    std::string list;
    for (const auto field : fields) {
        list += (list.empty() ? "" : ", ") + inQuotes(field);
    }
    return list;
}

}  // namespace

RequestBody::RequestBody(const std::string &text, const std::vector<std::string_view> &fields)
{
    // The field being read, to name the one whose number is out of range.
    std::string field;
    const auto remember = [&field](int depth, nlohmann::json::parse_event_t event, const nlohmann::json &parsed) {
        if (depth == 1 && event == nlohmann::json::parse_event_t::key) {
            field = parsed.get<std::string>();
        }
        return true;
    };
    try {
        body_ = text.empty() ? nlohmann::json::object() : nlohmann::json::parse(text, remember);
    }
    catch (const nlohmann::json::parse_error &error) {
        throw RequestError(kBadRequest, "the body is not JSON: " + visibleText(error.what()));
    }
    catch (const nlohmann::json::out_of_range &) {
        throw RequestError(kBadRequest, (field.empty() ? std::string("the body") : inQuotes(field)) +
                                            " holds a number too large for any value");
    }
    if (!body_.is_object()) {
        throw RequestError(kBadRequest, "the body must be a JSON object, not " + std::string(body_.type_name()));
    }
    for (const auto &[name, value] : body_.items()) {
        if (std::find(fields.begin(), fields.end(), name) == fields.end()) {
            throw RequestError(kBadRequest, "the body has " + inQuotes(name) +
                                                ", which this action does not take; it takes " + listed(fields));
        }
    }
    for (const auto name : fields) {
        if (!body_.contains(name)) {
            throw missing(name);
        }
    }
}

const nlohmann::json &RequestBody::field(std::string_view name) const
{
    const auto found = body_.find(name);
    if (found == body_.end()) {
        throw missing(name);
    }
    return *found;
}

std::string RequestBody::text(std::string_view name) const
{
    const auto &value = field(name);
    if (!value.is_string()) {
        throw RequestError(kBadRequest, inQuotes(name) + " must be a text, not " + value.type_name());
    }
    return value.get<std::string>();
}

bool RequestBody::flag(std::string_view name) const
{
    const auto &value = field(name);
    if (!value.is_boolean()) {
        throw RequestError(kBadRequest, inQuotes(name) + " must be true or false, not " + value.type_name());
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
    throw RequestError(kBadRequest,
                       inQuotes(name) + " must be a number, a text or true/false, not " + value.type_name());
}

}  // namespace devhost
