#include "text/bedrock_format_codes.h"

#include <algorithm>

#include "text/ascii_lowercase.h"

namespace devhost {

namespace {

constexpr FormatCode kCodes[] = {
#include "format_code_table.inc"
};

}  // namespace

std::span<const FormatCode> formatCodes()
{
    return kCodes;
}

const FormatCode *findFormatCode(char32_t character)
{
    const char32_t lower = asciiLowercase(character);
    const auto *found = std::find_if(std::begin(kCodes), std::end(kCodes),
                                     [lower](const FormatCode &code) { return code.character == lower; });
    return found == std::end(kCodes) ? nullptr : found;
}

}  // namespace devhost
