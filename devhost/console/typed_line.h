#pragma once

#include <string_view>

namespace devhost {

/// Refuses, with a ConsoleError that shows what and where, a line that is not UTF-8 text or holds a control
/// character other than a tab: nothing the console or a plugin does with such a line would be what was meant,
/// and echoing it could drive the terminal.
void checkTypedLine(std::string_view line);

}  // namespace devhost
