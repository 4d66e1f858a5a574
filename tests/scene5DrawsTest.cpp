// The draws of the fifth scene's bumper-car and memory-button questions,
// over many seeds.
#include "scenes/questions/episode1/scene5Draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace scene5DrawsTest {

using namespace nimbo::scene5;

// Checks the random draws and the wording made from them, without running a scene. Small fixed
// tables pin exact answer lists, while long loops check the rules that must hold for each draw and
// that no car or colour is favoured. The generators have fixed seeds, so a failure comes back on
// the next run.
TEST(BumperCarAnswers, ClosedAnswersAreDistinctAndHoldTheRightOne) {
    struct Case {
        int open, close;
        std::multiset<int> answers; // empty: only the general rules
    };
    std::vector<Case> cases = {
        {4, 2, {0, 6, 4, 2}},
        {5, 5, {5, 0, 6, 2}},
        {3, 1, {1, 3, 4, 2}},
    };
    // Adds the 12 pairs with 3 to 5 open and at least one but no more than all of them closing.
    // Their expected list stays empty, so only the general rules apply.
    for (int open = 3; open <= 5; ++open)
        for (int close = 1; close <= open; ++close)
            cases.push_back({open, close, {}});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.open) + " open, " + std::to_string(c.close) + " close");
        std::vector<int> answers = closedAnswers(c.open, c.close);
        ASSERT_EQ(answers.size(), 4u);
        EXPECT_EQ(std::set<int>(answers.begin(), answers.end()).size(), 4u);
        EXPECT_NE(std::find(answers.begin(), answers.end(), c.close), answers.end());
        if (!c.answers.empty()) {
            // Compared as multisets, so the order of the answers is free but a repeated value
            // would still show.
            EXPECT_EQ(std::multiset<int>(answers.begin(), answers.end()), c.answers);
        }
    }
}

TEST(BumperCarAnswers, DoorsAndCountAnswersOverManySeeds) {
    std::mt19937_64 random(7);
    // Counts for every car how often it was open, not just for the first. The 3000 rounds open 3,
    // 4 and 5 cars equally often, which gives 12000 / 6 = 2000 per car.
    std::map<int, int> firstDoorOpen;
    for (int round = 0; round < 3000; ++round) {
        int open = 3 + round % 3;
        std::vector<bool> flags = doorFlags(open, random);
        ASSERT_EQ(flags.size(), 6u);
        EXPECT_EQ(std::count(flags.begin(), flags.end(), true), open);
        for (int k = 0; k < 6; ++k)
            firstDoorOpen[k] += flags[std::size_t(k)];
        std::vector<int> answers = countAnswers(open);
        // For 3 open cars the choices are 2, 3, 4 and 5.
        EXPECT_EQ(std::set<int>(answers.begin(), answers.end()),
                  (std::set<int>{open - 1, open, open + 1, open + 2}));
    }
    // The shuffle reaches every car: each is open about 4 times in 6.
    for (const auto& [car, count] : firstDoorOpen)
        EXPECT_NEAR(count, 2000, 150) << "car " << car;
}

TEST(MemoryButtons, CountsPlacesAndOrderOverManySeeds) {
    std::map<std::string, int> firstColor;
    for (std::uint64_t seed = 1; seed <= 2000; ++seed) {
        // A new generator for each seed lets a reported seed be replayed by itself.
        std::mt19937_64 random(seed);
        std::vector<MemoryButton> buttons = drawMemoryButtons(random);
        ASSERT_EQ(buttons.size(), 4u);
        int sum = 0;
        std::set<std::string> colors;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            const MemoryButton& b = buttons[i];
            colors.insert(b.color);
            EXPECT_GE(b.expectedTouches, 1);
            EXPECT_LE(b.expectedTouches, 4);
            sum += b.expectedTouches;
            EXPECT_GE(b.loc.x, MIN_X);
            EXPECT_LE(b.loc.x, MAX_X);
            EXPECT_GE(b.loc.y, MIN_Y);
            EXPECT_LE(b.loc.y, MAX_Y);
            EXPECT_EQ(b.loc.x, std::round(b.loc.x));
            // Comparing only with earlier buttons covers each of the 6 pairs once.
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_GE(std::hypot(b.loc.x - buttons[j].loc.x, b.loc.y - buttons[j].loc.y),
                          BUTTON_SPACING)
                    << "seed " << seed;
        }
        // The total is fixed but the split is not: 1+2+3+4 and 2+2+3+3 both satisfy these checks.
        EXPECT_EQ(sum, 10) << "seed " << seed;
        EXPECT_EQ(colors, (std::set<std::string>{"red", "blue", "yellow", "green"}));
        // Each colour should come first in about 2000 / 4 = 500 draws. A colour that never did
        // would be missing from the map, but the other three would then average 667 and break the
        // limit of 590.
        ++firstColor[buttons[0].color];
    }
    for (const auto& [color, count] : firstColor)
        EXPECT_NEAR(count, 500, 90) << color;
}

TEST(MemoryButtons, Instruction) {
    auto make = [](std::vector<std::pair<std::string, int>> list) {
        std::vector<MemoryButton> buttons;
        for (auto& [color, count] : list)
            buttons.push_back({color, count, {}});
        // The places stay at their defaults, as the expected sentences depend only on colours,
        // counts and order.
        return memoryInstruction(buttons);
    };
    // Only the first colour gets the words "Touch the ... button". A count of 1 adds nothing, 2
    // becomes "twice", and 3 and 4 are spelled out with "times".
    EXPECT_EQ(make({{"red", 2}, {"blue", 1}, {"yellow", 3}, {"green", 4}}),
              "Touch the red button twice, then blue, then yellow three times, then green four "
              "times.");
    EXPECT_EQ(make({{"green", 1}, {"yellow", 4}, {"red", 3}, {"blue", 2}}),
              "Touch the green button, then yellow four times, then red three times, then blue "
              "twice.");
}

} // namespace scene5DrawsTest
