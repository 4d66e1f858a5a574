/*
 * Splits a marked-up string into plain text and a colour number for each of its bytes, in one
 * pass. An opening tag changes the current colour, a closing tag resets it to 0, and any other
 * byte is copied with the current one.
 */
#include "engine/textMarkup.h"

#include <cctype>

namespace engine {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The length of an opening tag at the front of s and its colour, or 0.
std::size_t openingTag(std::string_view s, SpanColor& color) {
    if (s.substr(0, 3) != "<c:") return 0;
    for (std::size_t digits : {std::size_t(6), std::size_t(3)}) {
        // The size test comes first so that the '>' is never looked up past the end.
        if (s.size() < 4 + digits || s[3 + digits] != '>') continue;
        int v[6] = {0, 0, 0, 0, 0, 0};
        bool ok = true;
        for (std::size_t i = 0; i < digits; ++i)
            ok = ok && (v[i] = hexValue(s[3 + i])) >= 0;
        if (!ok) continue;
        if (digits == 6) {
            color = {std::uint8_t(v[0] * 16 + v[1]), std::uint8_t(v[2] * 16 + v[3]),
                     std::uint8_t(v[4] * 16 + v[5])};
        } else {
            // Times 17 repeats a hex digit: D is 13, and 13 * 17 = 221 = DD.
            color = {std::uint8_t(v[0] * 17), std::uint8_t(v[1] * 17), std::uint8_t(v[2] * 17)};
        }
        return 4 + digits;
    }
    return 0;
}
} // namespace

MarkedText parseMarkup(std::string_view source) {
    MarkedText out;
    std::uint16_t current = 0;
    for (std::size_t i = 0; i < source.size();) {
        std::string_view rest = source.substr(i);
        SpanColor color;
        if (std::size_t n = openingTag(rest, color)) {
            // Equal colours share one entry, so D00 and DD0000 get the same number.
            std::size_t k = 0;
            while (k < out.colors.size() && !(out.colors[k] == color))
                ++k;
            if (k == out.colors.size()) out.colors.push_back(color);
            current = std::uint16_t(k + 1);
            i += n;
        } else if (rest.substr(0, 3) == "<c>") {
            current = 0;
            i += 3;
        } else {
            // Only one byte is taken, so a malformed tag such as "<c:12>" comes out whole as text.
            out.text += source[i];
            out.colorOf.push_back(current);
            ++i;
        }
    }
    return out;
}

} // namespace engine
