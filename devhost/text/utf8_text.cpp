#include "text/utf8_text.h"

namespace devhost {

namespace {

bool isContinuation(unsigned char byte)
{
    return (byte & 0xc0U) == 0x80U;
}

}  // namespace

Utf8Char firstUtf8Char(std::string_view text)
{
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead < 0x80U) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xe0U) == 0xc0U) {
        length = 2, code = lead & 0x1fU, least = 0x80;
    }
    else if ((lead & 0xf0U) == 0xe0U) {
        length = 3, code = lead & 0x0fU, least = 0x800;
    }
    else if ((lead & 0xf8U) == 0xf0U) {
        length = 4, code = lead & 0x07U, least = 0x10000;
    }
    else {
        return {lead, 0};
    }
    if (text.size() < length) {
        return {lead, 0};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (!isContinuation(byte)) {
            return {lead, 0};
        }
        code = (code << 6U) | (byte & 0x3fU);
    }
    const bool surrogate = code >= 0xd800 && code <= 0xdfff;
    if (code < least || code > 0x10ffff || surrogate) {
        return {lead, 0};
    }
    return {code, length};
}

bool isUtf8(std::string_view text)
{
    while (!text.empty()) {
        const auto character = firstUtf8Char(text);
        if (character.bytes == 0) {
            return false;
        }
        text.remove_prefix(character.bytes);
    }
    return true;
}

bool isControl(char32_t code)
{
    return code < 0x20 || (code >= 0x7f && code <= 0x9f);
}

}  // namespace devhost
