// The small libraries: colours, segment maths, bit arithmetic, the clock and url encoding.
#include "common/libs/bit.h"
#include "common/libs/color.h"
#include "common/libs/line.h"
#include "common/libs/time.h"
#include "common/libs/url.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace smallLibsTest {

using namespace nimbo;

// Letters and digits pass through, a space becomes "+", and every other byte in the table becomes
// "%" with two uppercase hex digits, even "-", "_" and ".". A line feed is first widened to a
// carriage return and line feed, so "\n" gives "%0D%0A".
TEST(Url, EscapeTable) {
    struct Case {
        std::string in, out;
    };
    // The zero-byte row passes its length, 3, because a std::string built from the bare literal
    // would end at the zero and test only "a".
    const Case cases[] = {
        {"a b", "a+b"},
        {"x-y_z.w", "x%2Dy%5Fz%2Ew"},
        {"~!*'()", "%7E%21%2A%27%28%29"},
        {"\n", "%0D%0A"},
        {"a\r\nb", "a%0D%0D%0Ab"}, // a carriage return before a line feed is kept and escaped
        {"", ""},
        {"AZaz09", "AZaz09"},
        {"  ", "++"},
        {"+&=%", "%2B%26%3D%25"},
        {"\xC3\xA9", "%C3%A9"}, // each byte of a multi-byte character
        {std::string("a\0b", 3), "a%00b"},
        {"\t\x7f\xff", "%09%7F%FF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(url::escape(c.in), c.out) << c.in;
    // Numbers are turned into text first and then escaped like any string, so the decimal point
    // and the minus sign come out as hex.
    EXPECT_EQ(url::escape(12.5), "12%2E5");
    EXPECT_EQ(url::escape(42), "42");
    EXPECT_EQ(url::escape(-3), "%2D3");
    EXPECT_EQ(url::escape(0.1 + 0.2), "0%2E3"); // 14 significant digits
    // The text is "1e+20"; its plus must be escaped, since a bare "+" stands for a space.
    EXPECT_EQ(url::escape(1e20), "1e%2B20");
    // Null stays null instead of becoming an empty string, while a number comes back as a string.
    EXPECT_TRUE(url::escapeValue(Json()).is_null());
    EXPECT_EQ(url::escapeValue(Json(7)), "7");
}

TEST(Url, EncodeTables) {
    EXPECT_EQ(url::encode(Json{{"n", "hi there"}}), "n=hi+there");
    std::string two = url::encode(Json{{"a", 1}, {"b", 2}});
    // Either order of the pairs is accepted, so callers must not rely on one.
    EXPECT_TRUE(two == "a=1&b=2" || two == "b=2&a=1") << two;
    EXPECT_EQ(url::encode(Json::object()), "");
    EXPECT_EQ(url::encode(Json{{"k y", "v&w=x\n"}}), "k+y=v%26w%3Dx%0D%0A");
    EXPECT_EQ(url::encode(Json{{"t", 1.5}}), "t=1%2E5");
    // Array elements are keyed by position counting from 1, not 0.
    EXPECT_EQ(url::encode(Json::array({"x", 2})), "1=x&2=2");
    // Booleans, nested tables and a top level that is not a table are rejected by throwing, not
    // skipped.
    EXPECT_THROW(url::encode(Json{{"a", true}}), std::exception);
    EXPECT_THROW(url::encode(Json{{"a", Json::object()}}), std::exception);
    EXPECT_THROW(url::encode(Json("text")), std::exception);
}

TEST(Line, EdgeTable) {
    struct Case {
        double x1, y1, x2, y2, angle, length;
    };
    // Angles are in degrees, growing from the positive x axis towards positive y. For (1, -1)
    // atan2 gives -45, which is wrapped to 315.
    const Case cases[] = {
        {0, 0, 1, 0, 0, 1},
        {0, 0, 0, 1, 90, 1},
        {0, 0, -1, 0, 180, 1},
        {0, 0, 0, -1, 270, 1},
        {0, 0, 1, -1, 315, std::sqrt(2.0)},
        {2, 2, 5, 6, std::atan2(4.0, 3.0) * 180 / M_PI, 5},
        {3, 3, 3, 3, 0, 0}, // no direction: atan2(0, 0) is 0
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(line::angle(c.x1, c.y1, c.x2, c.y2), c.angle, 1e-9);
        EXPECT_NEAR(line::length(c.x1, c.y1, c.x2, c.y2), c.length, 1e-9);
        double a = line::angle(c.x1, c.y1, c.x2, c.y2);
        // A tiny negative angle would pass the tolerance above, so the half-open range is checked
        // on its own.
        EXPECT_TRUE(a >= 0 && a < 360);
    }
    // Negative zero in y must not give 360.
    EXPECT_EQ(line::angle(0, 0, 1, -0.0), 0);
    line::Point mid = line::center(-2, 4, 6, -8);
    EXPECT_EQ(mid.x, 2);
    EXPECT_EQ(mid.y, -2);

    struct Dist {
        double x1, y1, x2, y2, px, py, d;
    };
    // Distance is to the segment, not the endless line: from (13, 4) the nearest point is the end
    // (10, 0), giving 5 where the line would give 4.
    const Dist dists[] = {
        {0, 0, 10, 0, 5, 3, 3},  // beside the middle
        {0, 0, 10, 0, 13, 4, 5}, // beyond point 2
        {0, 0, 10, 0, -3, 4, 5}, // before point 1
        {0, 0, 0, 0, 3, 4, 5},   // a segment of no length
        {0, 0, 10, 0, 10, 2, 2}, // t exactly 1
        {0, 0, 10, 0, 0, 2, 2},  // t exactly 0
        {0, 0, 10, 10, 0, 10, std::sqrt(50.0)},
    };
    for (const Dist& c : dists)
        EXPECT_NEAR(line::distanceFromPoint(c.x1, c.y1, c.x2, c.y2, c.px, c.py), c.d, 1e-9);
}

// Bit positions count from 1 and come before the value: 5 is binary 101, so bits 1 and 3 are set.
// With no value given, set starts from 0, and bit 4 alone is 8.
TEST(Bit, EdgeTable) {
    EXPECT_TRUE(bit::isSet(3, 5));
    EXPECT_FALSE(bit::isSet(2, 5));
    EXPECT_EQ(bit::clear(3, 5), 1);
    EXPECT_EQ(bit::clear(2, 5), 5);
    EXPECT_EQ(bit::set(1, 4), 5);
    EXPECT_EQ(bit::set(1, 5), 5);
    EXPECT_EQ(bit::set(4), 8);
    EXPECT_FALSE(bit::isSet(1, 0));
    // The tile-map flip flags: bits 32 and 31 of ids beyond 32-bit integers.
    const double flippedBoth = 3221225472.0 + 7; // bits 32 and 31 set, id 7
    EXPECT_TRUE(bit::isSet(32, flippedBoth));
    EXPECT_TRUE(bit::isSet(31, flippedBoth));
    // Clearing bit 32 leaves 2^30 + 7, and clearing bit 31 then leaves the plain id.
    EXPECT_EQ(bit::clear(31, bit::clear(32, flippedBoth)), 7);
    // Exact up to 2^53.
    const double big = std::ldexp(1.0, 53) - 1;
    EXPECT_TRUE(bit::isSet(53, big));
    EXPECT_TRUE(bit::isSet(1, big));
    // 2^53 - 1 has its lowest 53 bits set, so removing the top one must leave exactly 2^52 - 1;
    // any rounding would show here.
    EXPECT_EQ(bit::clear(53, big), std::ldexp(1.0, 52) - 1);
    EXPECT_FALSE(bit::isSet(54, big));
}

TEST(Color, Values) {
    // The argument is the amount of darkness: 0.25 gives channels of 1 - 0.25 = 0.75.
    Rgba g = color::greyPercent(0.25);
    EXPECT_EQ(g.r, 0.75);
    EXPECT_EQ(g.g, 0.75);
    EXPECT_EQ(g.b, 0.75);
    EXPECT_EQ(g.a, 1);
    Rgba o = color::orange();
    EXPECT_EQ(o.g, 0.6);
    Rgba a = color::aquaBlue();
    EXPECT_TRUE(a.r == 0 && a.g == 1 && a.b == 1 && a.a == 1);
}

TEST(Time, PreciseIsTheWallClockWithAFraction) {
    double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    double t = time::precise();
    // One second of slack covers the delay between the two clock readings, yet a clock counting
    // from another epoch would still fail.
    EXPECT_NEAR(t, now, 1.0);
    EXPECT_NE(t, std::floor(t)); // almost surely a fraction
}

} // namespace smallLibsTest
