// Whole-game runs of the analytics client and the device registration: the
// game headless at a fixed step on a simulated device, against the fake
// service and registration servers, read from the servers, the log, the
// event store and the progress file; and a scan of all of these for the
// configured secrets.
#include "engine/dataFile.h"
#include "engine/database.h"
#include "tests/fakeServers.h"
#include "tests/testSupport.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace analyticsGameTest {

using namespace testing_support;
using nlohmann::json;
namespace fs = std::filesystem;

const std::string kKey = "devkeyabcdefghijk";
const std::string kSecret = "Dv7secrt";
const std::string kReleaseSecret = "Rl8secrt";
const std::string kAndroidKey = "a1b2c3d4e5f60718293a4b5c6d7e8f9012345678a";
const std::string kIosKey = "b1c2d3e4f5a60718293a4b5c6d7e8f9012345678b";
const std::set<std::string> kAndroidFields = {"ab", "br", "de", "ma", "mo", "pr"};

std::string fileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class AnalyticsGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        work = makeWorkDir(std::string("analytics-game-") +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        docs = work / "docs";
        fs::create_directories(docs);
        json document = engine::readDataFile(work / "config");
        json& c = document[0];
        c["GOTO_SCENE"] = true;
        c["GOTO_SCENE_FILE"] = "tests/analyticsDriver";
        c["GOTO_SCENE_RUN_ARGS"] = {30, 0, 2}; // send every 30 frames
        c["ENABLE_APSALAR_LOGS"] = true;       // every line the client can print
        c["ENABLE_CONTEXT_REPORT"] = false;
        c["APSALAR_API_URI"] = service.baseUri();
        c["APSALAR_API_KEY_DEV"] = kKey;
        c["APSALAR_API_SECRET_DEV"] = kSecret;
        c["APSALAR_API_KEY_RELEASE"] = "releasekeyab";
        c["APSALAR_API_SECRET_RELEASE"] = kReleaseSecret;
        c["UDID_ANDROID_URI"] = android.baseUri();
        c["UDID_ANDROID_SIGNING_KEY"] = kAndroidKey;
        c["UDID_IOS_URI"] = ios.baseUri();
        c["UDID_IOS_SIGNING_KEY"] = kIosKey;
        std::ofstream(work / "config") << document.dump(2);
        android.script({}, Reply::body_("1"));
        ios.script({}, Reply::body_("1"));
    }

    RunResult run(const std::string& platform, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--headless", "--platform",  platform,     "--frames",
                                         "240",        "--documents", docs.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        RunResult result = runBinary(NIMBO_TEST_GAME, args, work);
        outputs += result.output;
        return result;
    }

    std::vector<std::string> storedNames() const {
        engine::Database db((docs / "apsalar.sqlite3").string());
        auto read = db.prepare("SELECT name FROM events ORDER BY rowid");
        std::vector<std::string> names;
        while (read.step())
            names.push_back(read.text(0));
        return names;
    }

    // Neither secret nor signing key is in any log, store or progress file.
    void TearDown() override {
        std::vector<std::pair<std::string, std::string>> places = {{"the log", outputs}};
        for (const char* file :
             {"apsalar.sqlite3", "gamestate.json", "gamestate.json.bak", "apsalar.sqlite3-journal"})
            if (fs::exists(docs / file)) places.emplace_back(file, fileText(docs / file));
        for (const auto& [where, text] : places)
            for (const std::string& secret : {kSecret, kReleaseSecret, kAndroidKey, kIosKey})
                EXPECT_EQ(text.find(secret), std::string::npos) << secret << " found in " << where;
    }

    FakeServer service{"/api/v1/", analyticsSignature(kSecret)};
    FakeServer android{"/android/nimboquiz2/", registrationSignature(kAndroidKey)};
    FakeServer ios{"/ios/nimboquiz2/", registrationSignature(kIosKey)};
    fs::path work, docs;
    std::string outputs;
};

// Android: "start", then "launch" and "launch_v" with the version, each
// signed, one at a time, in row order, with the Android fields; the device
// registers once, signed with the Android key.
TEST_F(AnalyticsGameTest, AndroidSendsSessionAndLaunchEvents) {
    RunResult r = run("android");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<Arrival> seen = service.arrivals();
    ASSERT_EQ(seen.size(), 3u) << r.output;
    EXPECT_EQ(seen[0].path, "/api/v1/start");
    EXPECT_EQ(seen[1].query["n"], "launch");
    EXPECT_EQ(seen[2].query["n"], "launch_v2.0");
    for (Arrival a : seen) {
        EXPECT_TRUE(a.signatureOk) << a.rawQuery;
        EXPECT_EQ(a.inFlight, 1);
        EXPECT_EQ(a.query["s"], seen[0].query["s"]);
        EXPECT_EQ(a.query["p"], "Android");
        EXPECT_EQ(a.query["u"], "simulated-android");
        for (const std::string& key : kAndroidFields)
            EXPECT_EQ(a.query.count(key), 1u) << key;
    }
    EXPECT_TRUE(storedNames().empty());
    EXPECT_NE(r.output.find("apslr:\tsend finished!"), std::string::npos);
    ASSERT_EQ(android.arrivalCount(), 1u);
    EXPECT_TRUE(android.arrivals()[0].signatureOk);
    EXPECT_EQ(android.arrivals()[0].query.at("udid"), "simulated-android");
    EXPECT_EQ(ios.arrivalCount(), 0u);
}

// iPhone: the same requests without the Android fields; the iOS server.
TEST_F(AnalyticsGameTest, IphoneCarriesNoAndroidFields) {
    RunResult r = run("iphone");
    ASSERT_EQ(r.status, 0) << r.output;
    std::vector<Arrival> seen = service.arrivals();
    ASSERT_EQ(seen.size(), 3u) << r.output;
    for (Arrival a : seen) {
        EXPECT_TRUE(a.signatureOk);
        EXPECT_EQ(a.query["p"], "iOS");
        for (const std::string& key : kAndroidFields)
            EXPECT_EQ(a.query.count(key), 0u) << key;
    }
    EXPECT_EQ(ios.arrivalCount(), 1u);
    EXPECT_EQ(android.arrivalCount(), 0u);
}

// No connection (set from the input file): nothing reaches the service, the
// failure is logged and the rows wait; the next run sends them, old rows first.
TEST_F(AnalyticsGameTest, RowsWaitForAConnectionAcrossRuns) {
    fs::path input = work / "offline.json";
    std::ofstream(input) << R"([{"frame": 0, "device": {"connection": "none"}}])";
    RunResult offline = run("android", {"--input", input.string()});
    ASSERT_EQ(offline.status, 0) << offline.output;
    EXPECT_EQ(service.arrivalCount(), 0u);
    EXPECT_NE(offline.output.find("apslr:\tresult string=the platform reported no connection"),
              std::string::npos);
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"start", "launch", "launch_v2.0"}));

    RunResult online = run("android");
    ASSERT_EQ(online.status, 0) << online.output;
    std::vector<Arrival> seen = service.arrivals();
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[1].query["n"], "launch");
    EXPECT_EQ(seen[3].path, "/api/v1/start");
    EXPECT_NE(seen[3].query["s"], seen[0].query["s"]);
    EXPECT_TRUE(storedNames().empty());
}

// Desktop builds never send, store nothing and never register; a saved flag
// stops the registration of a device build.
TEST_F(AnalyticsGameTest, DesktopAndSavedFlagSendNothing) {
    RunResult desktop = run("osx");
    ASSERT_EQ(desktop.status, 0) << desktop.output;
    EXPECT_NE(desktop.output.find("apslr:\tapsalar is in test mode"), std::string::npos);
    EXPECT_FALSE(fs::exists(docs / "apsalar.sqlite3"));
    EXPECT_EQ(service.arrivalCount() + android.arrivalCount() + ios.arrivalCount(), 0u);

    for (const char* file : {"gamestate.json", "gamestate.json.bak"}) {
        json state = engine::readDataFile(docs / file);
        state["udidSent"] = true;
        std::ofstream(docs / file) << state.dump();
    }
    RunResult device = run("android");
    ASSERT_EQ(device.status, 0) << device.output;
    EXPECT_EQ(android.arrivalCount(), 0u);
    EXPECT_EQ(service.arrivalCount(), 3u);
}

// A bad device value in the settings stops start-up with an error naming the key.
TEST_F(AnalyticsGameTest, BadDeviceSettingIsNamed) {
    json document = engine::readDataFile(work / "config");
    document[0]["SIMULATED_DEVICE"] = {{"connection", "lte"}};
    std::ofstream(work / "config") << document.dump(2);
    RunResult r = run("android");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("ERROR: config: SIMULATED_DEVICE: \"connection\" must be \"wifi\""),
              std::string::npos)
        << r.output;
}

// A service that never answers: HTTP_TOTAL_TIMEOUT ends the request as a
// failure with no reply, the rows stay, and the next send tries the first again.
TEST_F(AnalyticsGameTest, TotalTimeOutSettingEndsASilentRequest) {
    json document = engine::readDataFile(work / "config");
    document[0]["HTTP_TOTAL_TIMEOUT"] = 0.3;
    std::ofstream(work / "config") << document.dump(2);
    service.script({Reply::never()}, Reply::never());
    RunResult r = run("android", {"--frames", "400"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("apslr:\tsend failure!\napslr:\tresult code=0\n"), std::string::npos)
        << r.output;
    std::vector<Arrival> seen = service.arrivals();
    ASSERT_GE(seen.size(), 2u);
    EXPECT_EQ(seen[1].rawQuery.substr(0, seen[1].rawQuery.find("&h=")),
              seen[0].rawQuery.substr(0, seen[0].rawQuery.find("&h=")));
    EXPECT_EQ(storedNames(), (std::vector<std::string>{"start", "launch", "launch_v2.0"}));
}

} // namespace analyticsGameTest
