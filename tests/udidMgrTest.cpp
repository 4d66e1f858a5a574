// Device registration against fake registration servers: when it is sent,
// its address and signature, and which reply sets the saved flag.
#include "objects/udidMgr.h"
#include "common/libs/config.h"
#include "common/platform/environment.h"
#include "engine/dataFile.h"
#include "engine/device.h"
#include "engine/digest.h"
#include "engine/web.h"
#include "objects/stateMgr.h"
#include "tests/fakeServers.h"
#include "tests/objectsFixture.h"
#include "tests/testSupport.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

namespace udidMgrTest {

using namespace nimbo;
using namespace testing_support;

const std::string kAndroidKey = "0123456789abcdef0123456789abcdef012345678";
const std::string kIosKey = "fedcba9876543210fedcba9876543210fedcba987";

class UdidMgrTest : public ObjectsTest {
  protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        dir = freshDir(std::string("udid-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        savedConfig = config();
        config() = Json::object();
        configSet("UDID_ANDROID_URI", android.baseUri());
        configSet("UDID_ANDROID_SIGNING_KEY", kAndroidKey);
        configSet("UDID_IOS_URI", ios.baseUri());
        configSet("UDID_IOS_SIGNING_KEY", kIosKey);
        engine::WebService::instance().reset();
        engine::WebService::instance().setTimeouts({1, 0.5});
        resetPlatform();
        engine::device() = engine::DeviceInfo{};
        engine::device().documentsDir = dir.string();
        engine::device().uniqueId = "device-1";
        stateMgr.reset();
        stateMgr.init(*context);
    }
    void TearDown() override {
        engine::WebService::instance().reset();
        engine::WebService::instance().setTimeouts({});
        stateMgr.reset();
        config() = savedConfig;
        engine::device() = engine::DeviceInfo{};
        resetPlatform();
        ObjectsTest::TearDown();
    }
    static void platform(bool android) {
        DEVICE = true;
        ANDROID = android;
        IOS = !android;
    }
    // Polls until nothing is in flight.
    static void settle() {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine::WebService::instance().inFlight() &&
               std::chrono::steady_clock::now() < until) {
            engine::WebService::instance().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    FakeServer android{"/android/nimboquiz2/", registrationSignature(kAndroidKey)};
    FakeServer ios{"/ios/nimboquiz2/", registrationSignature(kIosKey)};
    std::filesystem::path dir;
    Json savedConfig;
};

// Desktop builds and a saved flag send nothing; each device platform sends
// one request to its own server, signed with its own key.
TEST_F(UdidMgrTest, WhoSendsWhere) {
    udidMgr.init(context); // desktop
    settle();
    EXPECT_EQ(android.arrivalCount() + ios.arrivalCount(), 0u);

    platform(true);
    stateMgr.setUdidSent(true);
    udidMgr.init(context);
    settle();
    EXPECT_EQ(android.arrivalCount() + ios.arrivalCount(), 0u);

    stateMgr.setUdidSent(false);
    udidMgr.init(context);
    settle();
    ASSERT_EQ(android.arrivalCount(), 1u);
    EXPECT_TRUE(android.arrivals()[0].signatureOk);
    platform(false);
    udidMgr.init(context);
    settle();
    ASSERT_EQ(ios.arrivalCount(), 1u);
    EXPECT_TRUE(ios.arrivals()[0].signatureOk);
    EXPECT_EQ(android.arrivalCount(), 1u);
}

// The id is trimmed and its inner space becomes "_", in the address and in
// the text hashed; the pairs come f, udid, then sig, with no "&" after it.
TEST_F(UdidMgrTest, AddressAndSignature) {
    platform(true);
    engine::device().uniqueId = "  AB12 CD34\t";
    udidMgr.init(context);
    settle();
    ASSERT_EQ(android.arrivalCount(), 1u);
    Arrival a = android.arrivals()[0];
    std::string sig = engine::sha1Hex("f=capture_user_dataudid=AB12_CD34" + kAndroidKey);
    EXPECT_EQ(a.path, "/android/nimboquiz2/");
    EXPECT_EQ(a.rawQuery, "f=capture_user_data&udid=AB12_CD34&sig=" + sig);
    EXPECT_TRUE(a.signatureOk);
    EXPECT_EQ(UdidMgr::newRequest("http://h/e/", {{"f", "x"}, {"udid", " y z "}}, "s"),
              "http://h/e/?f=x&udid=y_z&sig=s");
}

// Only the body "1" sets the flag; "1" and a line break, another body, an
// HTTP error, no reply and a dropped connection leave it false.
TEST_F(UdidMgrTest, ReplyRule) {
    struct Case {
        const char* name;
        Reply reply;
        bool sent;
    };
    const std::vector<Case> cases = {
        {"exactly 1", Reply::body_("1"), true},
        {"1 and a line break", Reply::body_("1\n"), false},
        {"another body", Reply::body_("0"), false},
        {"an HTTP error", Reply::body_("error", 500), false},
        {"no reply", Reply::never(), false},
        {"a dropped connection", Reply::drop(), false},
    };
    platform(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stateMgr.setUdidSent(false);
        android.script({c.reply});
        udidMgr.init(context);
        settle();
        EXPECT_EQ(stateMgr.getUdidSent(), c.sent);
    }
}

// The accepted flag is in memory until the next save writes it.
TEST_F(UdidMgrTest, FlagReachesTheFileAtTheNextSave) {
    platform(false);
    ios.script({Reply::body_("1")});
    udidMgr.init(context);
    settle();
    ASSERT_TRUE(stateMgr.getUdidSent());
    EXPECT_FALSE(engine::readDataFile(stateMgr.getPath())["udidSent"].get<bool>());
    ASSERT_TRUE(stateMgr.save());
    EXPECT_TRUE(engine::readDataFile(stateMgr.getPath())["udidSent"].get<bool>());
}

// No unique id: the warning and nothing sent; no server or signing key set:
// one line naming the settings (never their values) and nothing sent; no
// context: the validation error.
TEST_F(UdidMgrTest, NothingToSendWith) {
    platform(true);
    LogCapture log;
    engine::device().uniqueId.clear();
    udidMgr.init(context);
    EXPECT_TRUE(log.contains("WARNING: udidMgr did not find a valid UDID."));
    engine::device().uniqueId = "device-1";
    configSet("UDID_ANDROID_SIGNING_KEY", "");
    udidMgr.init(context);
    EXPECT_TRUE(log.contains("udidMgr: device registration is off: UDID_ANDROID_URI or "
                             "UDID_ANDROID_SIGNING_KEY is not set"));
    settle();
    EXPECT_EQ(android.arrivalCount(), 0u);
    EXPECT_THROW(udidMgr.init(nullptr), Error);
}

} // namespace udidMgrTest
