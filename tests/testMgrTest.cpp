// The test hooks: screen state, continue object and the pass and fail lists.
#include "objects/testMgr.h"

#include <gtest/gtest.h>

namespace testMgrTest {

using namespace nimbo;

// testMgr is one object shared by the whole test program, so it is reset on both sides of a test:
// before, in case another suite left state in it, and after, so that nothing set here leaks out.
class TestMgrTest : public ::testing::Test {
  protected:
    void SetUp() override { testMgr.reset(); }
    void TearDown() override { testMgr.reset(); }
};

TEST_F(TestMgrTest, EveryArgumentPositionCountsAndAbsentOnesDoNothing) {
    auto b = newBaseObject();
    std::shared_ptr<BaseObject> absent;

    testMgr.setPass();
    EXPECT_TRUE(testMgr.getPassConditions()->empty());

    // A null pointer is still an argument: it takes a place in the list as an entry marked
    // `nothing`, whereas the call above with no arguments leaves the list empty.
    testMgr.setPass(absent);
    ASSERT_EQ(testMgr.getPassConditions()->size(), 1u);
    EXPECT_TRUE(testMgr.getPassConditions()->at(0)->nothing);

    // Three kinds of argument in one call become entries 0, 1 and 2 in the order given, so an
    // absent one does not shift those after it.
    testMgr.setFail(std::nullopt, b, TestCondition::clickAt(3, -4));
    const auto& fail = *testMgr.getFailConditions();
    ASSERT_EQ(fail.size(), 3u);
    EXPECT_TRUE(fail[0]->nothing);
    EXPECT_EQ(fail[1]->object, b);
    EXPECT_FALSE(fail[1]->nothing);
    ASSERT_TRUE(fail[2]->click);
    EXPECT_EQ(fail[2]->click->x, 3);
    EXPECT_EQ(fail[2]->click->y, -4);
    // The pass list is untouched by setFail.
    EXPECT_EQ(testMgr.getPassConditions()->size(), 1u);
}

TEST_F(TestMgrTest, GettersReturnTheSameListUntilTheNextSet) {
    auto held = newBaseObject();
    testMgr.setPass(TestCondition::holdOn(held));
    auto first = testMgr.getPassConditions();
    EXPECT_EQ(testMgr.getPassConditions(), first);
    EXPECT_EQ(testMgr.getPassConditions()->at(0), first->at(0)); // the very entry
    // The same object is passed again, yet the list and its entry are both new, so comparing
    // pointers is enough to notice a new set.
    testMgr.setPass(TestCondition::holdOn(held));
    EXPECT_NE(testMgr.getPassConditions(), first);
    EXPECT_NE(testMgr.getPassConditions()->at(0), first->at(0));
}

TEST_F(TestMgrTest, ScreenStateStaysAndContinueClearsWithoutArgument) {
    EXPECT_FALSE(testMgr.getScreenState());
    EXPECT_FALSE(testMgr.getContinueObject());
    testMgr.setScreenState(TestMgr::SCREEN_MENU_FAIL);
    auto button = newBaseObject();
    testMgr.setContinue(button);
    EXPECT_EQ(testMgr.getScreenState(), 3);
    EXPECT_EQ(testMgr.getContinueObject(), button);
    testMgr.setContinue();
    EXPECT_FALSE(testMgr.getContinueObject());
    EXPECT_EQ(testMgr.getScreenState(), 3);
}

} // namespace testMgrTest
