#include "web/request_target.h"

#include "web/path_pattern.h"

namespace devhost {

namespace {

int hexDigit(char digit)
{
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

std::string decoded(std::string_view text, bool plusIsSpace)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const int high = text[i] == '%' && i + 2 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(text[i + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
        else {
            out += plusIsSpace && text[i] == '+' ? ' ' : text[i];
        }
    }
    return out;
}

}  // namespace

RequestTarget RequestTarget::parse(std::string_view target)
{
    const auto question = target.find('?');
    const auto path = target.substr(0, question);
    RequestTarget parsed{std::string(path), pathSegments(path), {}};
    for (auto &segment : parsed.segments) {
        segment = decoded(segment, false);
    }
    auto rest = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    while (!rest.empty()) {
        const auto amp = rest.find('&');
        const auto pair = rest.substr(0, amp);
        const auto equals = pair.find('=');
        const auto value = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        parsed.query.emplace(decoded(pair.substr(0, equals), true), decoded(value, true));
        rest = amp == std::string_view::npos ? std::string_view() : rest.substr(amp + 1);
    }
    return parsed;
}

std::optional<std::string> RequestTarget::param(const std::string &name) const
{
    const auto found = query.find(name);
    return found == query.end() ? std::nullopt : std::optional<std::string>(found->second);
}

}  // namespace devhost
