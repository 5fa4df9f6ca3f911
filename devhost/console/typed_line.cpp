#include "console/typed_line.h"

#include <string>

#include "console/console_error.h"
#include "text/utf8_text.h"
#include "text/visible_text.h"

namespace devhost {

void checkTypedLine(std::string_view line)
{
    std::size_t column = 1;
    for (auto rest = line; !rest.empty(); ++column) {
        const auto character = firstUtf8Char(rest);
        if (character.bytes == 0) {
            throw ConsoleError("the line is not UTF-8 text: byte " + visibleText(rest.substr(0, 1)) + " at column " +
                               std::to_string(column));
        }
        if (character.code != '\t' && isControl(character.code)) {
            throw ConsoleError("the line holds the control character " + visibleText(rest.substr(0, character.bytes)) +
                               " at column " + std::to_string(column) + "; the console takes printable text");
        }
        rest.remove_prefix(character.bytes);
    }
}

}  // namespace devhost
