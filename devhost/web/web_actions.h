#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string_view>
#include <vector>

#include "web/path_pattern.h"
#include "web/request_body.h"

namespace devhost {

class HostSession;

/// One thing the page can do, as a POST to a path: the same action as the matching console line, through the
/// same session code. The path's open parts are the player's name and, for a control, its index.
struct WebAction {
    /// A PathPattern.
    std::string_view path;
    /// The body's fields, every one required; an action that takes none needs no body.
    std::vector<std::string_view> fields;
    std::function<nlohmann::json(HostSession &, const PathParts &path, const RequestBody &body)> carryOut;
};

/// Every action the page offers.
const std::vector<WebAction> &webActions();

}  // namespace devhost
