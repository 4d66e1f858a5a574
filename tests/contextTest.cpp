// Context log lines, reports, the long-lived contexts and the observers that
// the navigation manager sets.
#include "common/libs/config.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "common/objects/font.h"
#include "common/objects/fsm.h"
#include "common/platform/environment.h"
#include "engine/action.h"
#include "engine/viewport.h"
#include "objects/globals.h"
#include "tests/displayObjectsFixture.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace contextTest {

using namespace nimbo;
using testing_support::ObjectsTest;

// Turns resource logging on for one scope. The destructor sets both flags to false rather than to
// their earlier values, so scopes of this kind must not be nested: the inner one would end logging
// for the outer.
struct ResLogs {
    explicit ResLogs(bool verbose) {
        configSet("ENABLE_RES_LOGS", true);
        configSet("ENABLE_RES_LOGS_VERBOSE", verbose);
    }
    ~ResLogs() {
        configSet("ENABLE_RES_LOGS", false);
        configSet("ENABLE_RES_LOGS_VERBOSE", false);
    }
};
// An action that never ends by itself.
struct EndlessAction : engine::Action {
    std::string className() const override { return "endless"; }
    // Returning false means not finished, so the action ends only when something stops it.
    bool step(double) override { return false; }
};
// Matches a whole line exactly, unlike the capture's contains, which the tests use for text whose
// rest varies, such as an address.
bool hasLine(const testing_support::LogCapture& log, const std::string& line) {
    return std::find(log.lines().begin(), log.lines().end(), line) != log.lines().end();
}

class ContextTest : public ObjectsTest {};

TEST_F(ContextTest, ResourceAndObjectLogLines) {
    testing_support::LogCapture log;
    {
        // Plain logging without the verbose flag: making the thread writes no line of its own, so
        // the "made thread" line comes from the printLog call alone. The inner scope switches
        // logging off before the lines are compared, while the capture lives on.
        ResLogs on(false);
        auto make = [] { return std::make_shared<int>(1); };
        context->loadCached<int>("a.png", "texture", "a.png", make);
        // Same key as the load before, so the cached value is handed back and the log says
        // "reusing" instead of "new".
        context->loadCached<int>("a.png", "texture", "a.png", make);
        auto thread = newThread(*context);
        context->printLog("thread", "made");
        context->destroyObjects();
        context->destroyResources();
        contextMgr.collect();
    }
    const std::vector<std::string> expected = {
        "res:\tcontext \"test\" new res texture \"a.png\"",
        "res:\tcontext \"test\" reusing res texture \"a.png\"",
        "res:\tcontext \"test\" made thread",
        "res:\tcontext \"test\" destroying objects",
        "res:\tcontext \"test\" destroying resources",
        "res:",
        "res:\t" + std::string(64, '='),
        "res:\tforcing full garbage collection",
        "res:\t" + std::string(64, '='),
        "res:",
    };
    EXPECT_EQ(log.lines(), expected);
}

TEST_F(ContextTest, VerboseLinesNameEveryObjectAndItsTrace) {
    testing_support::LogCapture log;
    ResLogs on(true);
    auto thread = newThread(*context);
    auto raw = context->newRaw<engine::Viewport>("viewport"); // as start-up makes its viewport
    EXPECT_EQ(context->objectCount(), 1u);                    // not recorded
    // Ended by hand before the context is emptied, so that emptying meets an object that is
    // already destroyed. By then its class name is gone, and the banner shows "undefined" with an
    // address.
    thread->destroy();
    context->destroyObjects();
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"test\" new class viewport"));
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"test\" new obj thread"));
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"test\" adding object thread"));
    EXPECT_TRUE(hasLine(log, "res:\tdestroy base object decoration"));
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"test\" destroy obj thread"));
    EXPECT_TRUE(hasLine(log, "res:\tmanifest:"));
    EXPECT_TRUE(log.contains("created here:"));
    // A destroyed object is named as such in the emptying banner.
    EXPECT_TRUE(log.contains("context \"test\" destroying object undefined (destroyed: 0x"));
}

TEST_F(ContextTest, AReleaseBuildKeepsVerboseLinesButSkipsEveryTrace) {
    const std::string warning = "res:\tWARNING: config.ENABLE_RES_LOGS_VERBOSE was true in your "
                                "RELEASE build. You should correct this. Skipping traceback print.";
    testing_support::LogCapture log;
    {
        ResLogs on(true);
        // RELEASE is a global that outlives the test, so it is put back to false before the scope
        // closes; otherwise later tests would lose their traces too.
        RELEASE = true;
        auto thread = newThread(*context);
        context->destroyObjects();
        RELEASE = false;
    }
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"test\" new obj thread"));
    EXPECT_TRUE(hasLine(log, warning));
    EXPECT_FALSE(log.contains("created here:"));
}

TEST_F(ContextTest, ReportsInOrderOfCreationWithTheIdWhenThereIsNoLabel) {
    auto unlabelled = contextMgr.newContext();
    unlabelled->addObject(newBaseObject());
    testing_support::LogCapture log;
    contextMgr.report();
    // A report needs no logging flag. The label takes the place after the id, and a context
    // without one repeats its id there, hence "id 2 2". The object added by hand is counted like
    // one made by a factory.
    const std::vector<std::string> expected = {
        std::string(64, '='), "Report for context id 1 \"test\"", "Resources: 0", "Objects: 0",
        std::string(64, '='), "Report for context id 2 2",        "Resources: 0", "Objects: 1",
    };
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(unlabelled->getClassName(), "undefined");
}

TEST_F(ContextTest, LongLivedContextsAreMadeInOrderWithTheirLabelsAndEveryFactory) {
    makeLongLivedContexts();
    ASSERT_TRUE(globalContext && menuContext && sceneContext);
    EXPECT_EQ(globalContext->getLabel(), "\"global\"");
    EXPECT_EQ(menuContext->getLabel(), "\"menu\"");
    EXPECT_EQ(sceneContext->getLabel(), "\"scene\"");
    EXPECT_LT(globalContext->getId(), menuContext->getId());
    EXPECT_LT(menuContext->getId(), sceneContext->getId());
    for (const char* factory :
         {"newThread", "newFsm", "newState", "newStack", "newQueue", "newSandbox"})
        EXPECT_TRUE(sceneContext->hasFactory(factory)) << factory;
    // These are globals, so they are released here to keep the contexts from living on into later
    // tests.
    globalContext.reset();
    menuContext.reset();
    sceneContext.reset();
}

TEST_F(ContextTest, ObserversHearOfEveryFactoryObjectAndEveryEnd) {
    std::vector<std::string> heard;
    // The observers are shared by all objects and hold a reference to the local vector. They must
    // be cleared before the test returns, or the next object made or ended would write to a vector
    // that is gone.
    BaseObject::setCreatedObserver(
        [&](BaseObject& o) { heard.push_back("made " + o.getClassName()); });
    BaseObject::setDestroyedObserver([&](BaseObject&) { heard.push_back("ended"); });
    auto fsm = newFsm(*context); // its thread is made through the context too
    fsm->destroy();
    BaseObject::setCreatedObserver(nullptr);
    BaseObject::setDestroyedObserver(nullptr);
    // The machine's thread is finished first, so it is heard before the machine itself. Destroying
    // the machine reports one end: its own, with none for the thread.
    EXPECT_EQ(heard, (std::vector<std::string>{"made thread", "made fsm", "ended"}));
}

TEST_F(ContextTest, EmptyingStopsRecordedActionsAndAWaitOnThemEnds) {
    auto action = std::make_shared<EndlessAction>();
    action->start();
    // Starting the action does not tie it to the context; this record is what lets emptying the
    // context stop it.
    context->addAction(action);
    bool waited = false;
    newThread(*context)->run([&] {
        util::wait(action);
        waited = true;
    });
    frames(3);
    EXPECT_FALSE(waited);
    context->destroyObjects(); // stops the action (and the thread waiting on it)
    EXPECT_TRUE(action->isDone());
}

TEST_F(ContextTest, DestroyingAContextEndsItsObjectsAndLeavesItInert) {
    // Destroying the context does more than emptying it: the objects end, and the factories go as
    // well, so asking for a new machine raises an error instead of making one.
    auto fsm = newFsm(*context);
    context->destroy();
    EXPECT_TRUE(fsm->destroyed());
    EXPECT_FALSE(context->hasFactory("newFsm"));
    EXPECT_THROW(newFsm(*context), Error);
    context->destroy(); // a second time: nothing
}

// With the display factories, for records of many props.
class ContextRecordsTest : public testing_support::DisplayObjectsTest {};

// Thousands of objects, each added twice, are recorded once each, in order,
// and emptying ends each once; afterwards none is owned and new ones are
// recorded again.
TEST_F(ContextRecordsTest, ManyObjectsAreRecordedOnceEachAndEmptyingForgetsThem) {
    // Holding every prop here keeps its address valid and unique after the context lets go, so the
    // raw pointers gathered in ended can be compared later.
    std::vector<std::shared_ptr<Prop>> props;
    std::vector<const BaseObject*> ended;
    for (int i = 0; i < 3000; ++i) {
        auto prop = newProp(*context); // recorded by its factory
        context->addObject(prop);      // and added again: still one record
        // The override notes the prop and then calls super, without which the prop would not
        // really be destroyed. It captures a raw pointer because a shared one, stored inside the
        // prop itself, would keep the prop alive for ever.
        prop->destroy.override([&ended, p = prop.get()](const Op<void()>::Super& super) {
            ended.push_back(p);
            super();
        });
        props.push_back(prop);
    }
    auto stranger = newProp(*contextMgr.newContext());
    EXPECT_EQ(context->objectCount(), props.size());
    EXPECT_TRUE(
        std::all_of(props.begin(), props.end(), [&](auto& p) { return context->owns(*p); }));
    EXPECT_FALSE(context->owns(*stranger));
    context->destroyObjects();
    ASSERT_EQ(ended.size(), props.size());
    // Ending follows the order of creation: the first prop made is the first one ended.
    for (std::size_t i = 0; i < props.size(); ++i)
        EXPECT_EQ(ended[i], props[i].get()) << i;
    EXPECT_TRUE(
        std::none_of(props.begin(), props.end(), [&](auto& p) { return context->owns(*p); }));
    auto again = newProp(*context);
    EXPECT_TRUE(context->owns(*again));
    EXPECT_EQ(context->objectCount(), 1u);
}

// A factory asked for by a name made on the spot, where an earlier name lay,
// finds its own entry or none.
TEST_F(ContextRecordsTest, AFactoryIsFoundByItsNameWhereverTheNameLies) {
    // Known and unknown names alternate, so an answer remembered from the turn before would be
    // wrong each time. The lookup has to go by the text of the name, not by where it is stored.
    for (const char* name : {"newProp", "newMissing", "newProp", "newMissing"}) {
        const FactoryMethod<Prop> factory(name);
        if (std::string(name) == "newProp")
            EXPECT_TRUE(factory(*context));
        else
            EXPECT_THROW(factory(*context), Error) << name;
    }
}

TEST_F(ContextTest, FontKeysAndTheDefaultCharacterSet) {
    EXPECT_EQ(kDefaultFontCharacters.size(), 77u);
    EXPECT_EQ(Context::fontKey("f.ttf", 24, std::nullopt), "f.ttf:24");
    EXPECT_EQ(Context::fontKey("f.ttf", 24, std::string("abc")), "f.ttf:24:abc");
    // Leaving the character set out and passing the default set explicitly give different keys, so
    // the two are cached as separate fonts even though the characters may be the same.
    EXPECT_NE(Context::fontKey("f.ttf", 24, std::nullopt),
              Context::fontKey("f.ttf", 24, kDefaultFontCharacters));
    // The kind label leaves out the file name, which the log line adds after it in quotes.
    EXPECT_EQ(Context::fontKindLabel(24, std::string("abc")), "font:24:abc");
    EXPECT_EQ(Context::spriteDeckKey("a.fla"), "spritedeck:a.fla");
}

TEST_F(ContextTest, AFactoryThatRaisesRecordsNothingAndTheErrorReachesTheCaller) {
    static const FactoryMethod<BaseObject> newBroken{"newBroken"};
    contextMgr.registerFactoryMethod(newBroken, [](Context&) -> std::shared_ptr<BaseObject> {
        throw Error("newBroken failed");
    });
    auto ctx = contextMgr.newContext();
    EXPECT_THROW(newBroken(ctx), Error);
    // An object is recorded only once its factory has returned, so a factory that throws leaves
    // the count at zero.
    EXPECT_EQ(ctx->objectCount(), 0u);
}

// Cached fonts are logged with the kind label the context gives them: the
// point size, and the character set when one is given.
TEST_F(ContextTest, CachedFontsAreLoggedWithTheirPointSizeAndCharacterSet) {
    safe::require("common.objects.font");
    auto fonts = contextMgr.newContext();
    fonts->setLabel("fonts");
    const std::string file = std::string(NIMBO_WORK_DIR) + "/resources/TOONISH.ttf";
    testing_support::LogCapture log;
    {
        ResLogs on(false);
        loadFont(*fonts, file, 24);
        loadFont(*fonts, file, 24);
        // Another size and a character set make another key, so this is a new font from the same
        // file; only the second load above, equal in file and size to the first, is a reuse.
        loadFont(*fonts, file, 12, std::string("0123456789"));
    }
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"fonts\" new res font:24 \"" + file + "\""))
        << log.text();
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"fonts\" reusing res font:24 \"" + file + "\""))
        << log.text();
    EXPECT_TRUE(hasLine(log, "res:\tcontext \"fonts\" new res font:12:0123456789 \"" + file + "\""))
        << log.text();
    fonts->destroyObjects();
}

} // namespace contextTest
