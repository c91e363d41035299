/*
 * Escapes text byte by byte, so a multi-byte UTF-8 character gives several groups.
 */
#include "data/repositories/query_encoding.h"

namespace kivorel {

std::string encodeQueryValue(std::string_view value)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, because a negative char would index outside hex after the shift.
    for (const unsigned char c : value) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
                           || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += char(c);
        } else {
            out += '%';
            // High half first: "&" is 0x26 and becomes "%26".
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace kivorel
