// The utility library: checks, paths, numbers, the random generator, dumps.
#include "common/libs/util.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>

namespace utilTest {

using namespace nimbo;

// Compares the results of the util functions with fixed values. Path and number checks sit in
// tables whose results are computed as the table is built, errors are turned into text by errorOf,
// printed lines are read back from a LogCapture, and copying runs in a fresh directory. This small
// function is there because validate reports the name of its caller, so renaming it breaks an
// expected message.
void setFont(const std::shared_ptr<int>& font, const std::shared_ptr<int>& size) {
    util::validate(font, size);
}
// Only Error is turned into text; another exception type passes through and fails the test. An
// empty result means that nothing was raised.
std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.what();
    }
    return "";
}

TEST(Util, ValidateNamesTheCallingFunction) {
    auto value = std::make_shared<int>(1);
    EXPECT_EQ(errorOf([&] { setFont(value, value); }), "");
    EXPECT_EQ(errorOf([&] { setFont(value, nullptr); }), // the last one absent still raises
              "function \"setFont\" called with a missing or nil parameter");
    EXPECT_EQ(errorOf([] { util::validate(); }), ""); // no arguments: passes
    // The caller here is a lambda without a name of its own, so only the end of the message is
    // checked.
    EXPECT_NE(errorOf([] {
                  util::validate(std::function<void()>(), 1);
              }).find("called with a missing or nil parameter"),
              std::string::npos); // an empty function is absent
    EXPECT_EQ(errorOf([] { util::affirmFile("no/such/file.png"); }),
              "file not found \"no/such/file.png\"");
}

TEST(Util, Paths) {
    struct Case {
        std::string got, expected;
    };
    // The flag of getFilenameNoExtension picks the dot to cut at: true takes the last one
    // ("a/b.c"), false the first one in the file name ("a/b"). Dots in folders don't count, and a
    // backslash separates folders too, so "x.y" stays whole.
    const Case cases[] = {
        {util::getFilenameFromPath("a/b/c.png"), "c.png"},
        {util::getFilenameFromPath("c.png"), "c.png"},
        {util::getFolderFromPath("resources/a.fla"), "resources/"},
        {util::getFolderFromPath("a.fla"), ""},
        {util::getFilenameExtension("a/b.c.d"), "d"},
        {util::getFilenameNoExtension("a/b.c.d", true), "a/b.c"},
        {util::getFilenameNoExtension("a/b.c.d", false), "a/b"},
        {util::getFilenameNoExtension("x.y\\b.c.d", false), "x.y\\b"},
        {util::trim("  \t text here \n"), "text here"},
        {util::trim("   "), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Util, Numbers) {
    struct Case {
        double got, expected;
    };
    // Halves round away from zero, so -2.5 gives -3. nextPowerOf2 is strictly greater than its
    // argument: 8 gives 16. dotProduct takes two x, y pairs: 1 * 3 + 2 * 4 = 11.
    const Case cases[] = {
        {util::round(2.5), 3},
        {util::round(-2.5), -3},
        {util::round(-0.5), -1},
        {util::round(0.49), 0},
        {util::clamp(5, 0, 3), 3},
        {util::clamp(-1, 0, 3), 0},
        {util::clampMax(5, 3), 3},
        {util::clampMin(5, 7), 7},
        {util::nextPowerOf2(1), 2},
        {util::nextPowerOf2(8), 16},
        {util::nextPowerOf2(5), 8},
        {util::logBaseN(8, 2), 3},
        {util::dotProduct(1, 2, 3, 4), 11},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.got, c.expected, 1e-9);
    EXPECT_TRUE(util::isPowerOf2(1));
    // ldexp makes each power exactly, so a check based on a rounded logarithm would show up at the
    // exponents where it goes wrong.
    for (int e = 0; e <= 28; ++e)
        EXPECT_TRUE(util::isPowerOf2(std::ldexp(1.0, e))) << e;
    EXPECT_FALSE(util::isPowerOf2(6));
    EXPECT_FALSE(util::isPowerOf2(0));
    EXPECT_TRUE(util::isInteger(4) && !util::isInteger(4.5));
    EXPECT_TRUE(util::isEven(4) && util::isOdd(3) && !util::isOdd(-2));
    EXPECT_FALSE(util::quad(1, 0, 1)); // negative discriminant
    EXPECT_FALSE(util::quad(0, 1, 1)); // not a quadratic: no division by zero
    // The discriminant is 9 - 8 = 1, giving (3 + 1) / 2 = 2 and (3 - 1) / 2 = 1. The larger root
    // comes first in the pair.
    auto roots = util::quad(1, -3, 2);
    ASSERT_TRUE(roots);
    EXPECT_EQ(*roots, std::make_pair(2.0, 1.0));
    EXPECT_EQ(util::getScreenRect()[2], 480);
    EXPECT_TRUE(util::isTable(Json::array()) && util::isString(Json("a")) &&
                util::isNumber(Json(1.5)) && util::isBool(Json(true)) && !util::isTable(Json(1)));
}

TEST(Util, Intercept) {
    // A stationary target: the shot meets it where it stands.
    auto still = util::intercept(0, 0, 10, 30, 40, 0, 0);
    ASSERT_TRUE(still);
    // The target is 50 away and the shot flies at 10, so they meet after 5 time units at the
    // target's own place.
    EXPECT_NEAR(still->x, 30, 1e-9);
    EXPECT_NEAR(still->y, 40, 1e-9);
    // A target faster than the shot, moving away: never.
    EXPECT_FALSE(util::intercept(0, 0, 1, 10, 0, 5, 0));
    // A target moving across: the meeting point is as far from the source as the shot flies.
    auto across = util::intercept(0, 0, 10, 50, 0, 0, 5);
    ASSERT_TRUE(across);
    // The target starts at y = 0 and climbs 5 per time unit, so y / 5 is the flight time: about
    // 5.77, with y about 28.87 and a distance of about 57.7.
    double t = across->y / 5;
    EXPECT_NEAR(std::hypot(across->x, across->y), 10 * t, 1e-9);
}

TEST(Util, SeededRandomRepeats) {
    util::seedRandom(42);
    std::vector<double> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(util::randomFloat(-1, 1));
    util::seedRandom(42);
    // Exact equality is meant: the same seed and the same calls must give identical doubles, not
    // just close ones.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(util::randomFloat(-1, 1), first[i]);
    // The lower bound can occur, the upper one cannot; randomInt below includes both ends.
    for (double v : first)
        EXPECT_TRUE(v >= -1 && v < 1);
    for (int i = 0; i < 100; ++i) {
        int n = util::randomInt(1, 3);
        EXPECT_TRUE(n >= 1 && n <= 3);
    }
    EXPECT_EQ(util::randomInt(2, 2), 2);
    EXPECT_THROW(util::randomInt(1, 0), Error); // choosing from an empty list
}

TEST(Util, PrintTable) {
    testing_support::LogCapture log;
    util::printTable(Json("text"));
    EXPECT_EQ(log.lines().back(),
              "WARNING: printTable received \"string\" instead of table. Skipping.");
    // The earlier warning has to go, because the lines are compared by position from the start.
    log.clear();
    util::printTable(Json::parse(R"({"a": 1, "b": "x", "c": [true]})"));
    // Array elements are numbered from 1, so [true] prints as "1 = true". A nested table is
    // indented one tab more and has a blank line before and after it.
    const std::vector<std::string> expected = {
        "", util::bar, "", "\ta = 1,", "\tb = \"x\",", "", "\tc = {", "\t\t1 = true,", "\t},", "",
        "", util::bar, ""};
    std::vector<std::string> lines = log.lines();
    // The extra line is the address, which differs between runs. The size is asserted first so
    // that the erase below stays within the list.
    ASSERT_EQ(lines.size(), expected.size() + 1);
    lines.erase(lines.begin() + 2); // the table's address
    EXPECT_EQ(lines, expected);
}

TEST(Util, CopyFileLineByLine) {
    auto dir = testing_support::freshDir("utilCopy");
    std::string source = (dir / "a.txt").string(), destination = (dir / "b.txt").string();
    util::copyFile(source, destination); // missing source: nothing
    EXPECT_FALSE(std::filesystem::exists(destination));
    // The unnamed stream closes at the end of the statement, so the text is in the file before
    // copyFile reads it.
    std::ofstream(source) << "one\ntwo";
    // Being longer than the source, the old text would leave a tail behind if the destination were
    // not emptied first.
    std::ofstream(destination) << "old content that is longer";
    util::copyFile(source, destination);
    std::ifstream in(destination);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Copying by lines ends each one with a line break, so the copy gains one that the source
    // lacks.
    EXPECT_EQ(text, "one\ntwo\n");
    // A missing source is passed over quietly, but a destination that cannot be opened raises an
    // Error.
    EXPECT_THROW(util::copyFile(source, (dir / "no/such/dir/c.txt").string()), Error);
}

} // namespace utilTest
