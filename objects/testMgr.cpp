/*
 * Builds the entries of the pass and fail lists and publishes them as shared, read-only lists.
 * Each factory fills the field or flag of one form and leaves the others at their defaults, which
 * is how a reader tells the forms apart. Setting a list replaces the list object, so a reader
 * holding the earlier one sees it unchanged.
 */
#include "objects/testMgr.h"

namespace nimbo {

namespace {

// Allocates fresh entries on each call, so publishing equal conditions again still gives them a
// new identity.
std::shared_ptr<const TestConditions> makeList(std::vector<TestCondition> conditions) {
    auto list = std::make_shared<TestConditions>();
    for (TestCondition& condition : conditions)
        list->push_back(std::make_shared<const TestCondition>(std::move(condition)));
    return list;
}

} // namespace

TestCondition TestCondition::touch(std::shared_ptr<BaseObject> object) {
    TestCondition c;
    c.object = std::move(object);
    return c;
}
TestCondition TestCondition::clickAt(double x, double y) {
    TestCondition c;
    c.click = engine::Vec2{x, y};
    return c;
}
TestCondition TestCondition::holdOn(std::shared_ptr<BaseObject> object) {
    TestCondition c;
    c.hold = std::move(object);
    return c;
}
TestCondition TestCondition::dragTo(std::shared_ptr<BaseObject> object, double x, double y) {
    TestCondition c;
    c.drag = Drag{std::move(object), x, y};
    return c;
}
TestCondition TestCondition::moveOnto(std::shared_ptr<BaseObject> object) {
    TestCondition c;
    c.move = std::move(object);
    return c;
}
TestCondition TestCondition::moveTo(double x, double y) {
    TestCondition c;
    c.moveLoc = engine::Vec2{x, y};
    return c;
}
TestCondition TestCondition::doNothing() {
    TestCondition c;
    c.nothing = true;
    return c;
}

void TestMgr::setPassList(std::vector<TestCondition> conditions) {
    mPass = makeList(std::move(conditions));
}
void TestMgr::setFailList(std::vector<TestCondition> conditions) {
    mFail = makeList(std::move(conditions));
}

void TestMgr::startAi(Context& context) {
    mAi = newTestAi(context);
}

// The default object brings new empty lists, not null ones, and lets go of the automatic player.
void TestMgr::reset() {
    *this = TestMgr();
}

TestMgr& testMgrInstance() {
    // Built on the first call, so the header's testMgr reference works whatever order the files
    // initialise in.
    static TestMgr instance;
    return instance;
}

NIMBO_MODULE("objects.testMgr") {}

} // namespace nimbo
