#pragma once

#include <string>

#include "server/host_event.h"

/// One thing that happened on the server as the console shows it, with "§" codes for its colours. A message of
/// several lines keeps its later lines lined up under the first.
std::string eventView(const HostEvent &event);
