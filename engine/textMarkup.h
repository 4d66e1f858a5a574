#pragma once
// The colour spans of text-box strings: "<c:RGB>" or "<c:RRGGBB>" opens a
// span (three digits stand for themselves repeated: D00 is DD0000), "<c>"
// ends it, and opening a span inside another switches the colour. The markup
// is not drawn; anything that is not exactly such a tag is plain text.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct SpanColor {
    std::uint8_t r = 255, g = 255, b = 255;
    bool operator==(const SpanColor&) const = default;
};

struct MarkedText {
    std::string text; // the string without markup
    // For each byte of text: 0 for the box's own colour, else 1 + index into colors.
    std::vector<std::uint16_t> colorOf;
    std::vector<SpanColor> colors;
};

MarkedText parseMarkup(std::string_view source);

} // namespace engine
