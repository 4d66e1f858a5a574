// Sessions and signed requests: the stored rows' addresses, their keys, the
// escaping, the signature, the session's id and clock, and the store itself.
#include "common/libs/url.h"
#include "engine/digest.h"
#include "tests/analyticsFixture.h"

#include <fstream>
#include <set>

namespace analyticsRequestTest {

using namespace nimbo;
using namespace testing_support;

struct Address {
    std::string endpoint; // "start" or "event"
    std::string query;    // before "&h="
    std::string digest;
    std::map<std::string, std::string> pairs; // decoded
    std::set<std::string> keys;
};

Address parse(const std::string& url) {
    Address a;
    std::size_t q = url.find('?');
    std::string head = url.substr(0, q);
    a.endpoint = head.substr(head.rfind('/') + 1);
    std::string rest = url.substr(q + 1);
    std::size_t h = rest.find("&h=");
    a.query = rest.substr(0, h);
    a.digest = rest.substr(h + 3);
    std::size_t start = 0;
    while (start < a.query.size()) {
        std::size_t end = std::min(a.query.find('&', start), a.query.size());
        std::string pair = a.query.substr(start, end - start);
        std::string key = formDecode(pair.substr(0, pair.find('=')));
        a.pairs[key] = formDecode(pair.substr(pair.find('=') + 1));
        a.keys.insert(key);
        start = end + 1;
    }
    return a;
}

// The session-start and event requests carry exactly their keys, with the
// Android device fields only where the platform sets ANDROID, and a key the
// platform does not give (here the unique id) left out.
TEST_F(AnalyticsTest, RequestKeysByPlatform) {
    const std::set<std::string> startKeys = {"a", "av", "i", "n", "p", "rt", "s", "u", "v"};
    const std::set<std::string> eventKeys = {"a", "e", "i", "n", "p", "rt", "s", "t", "u"};
    const std::set<std::string> androidKeys = {"ab", "br", "de", "ma", "mo", "pr"};
    struct Case {
        const char* platform;
        bool android;
        bool uniqueId;
    };
    for (Case c : {Case{"iphone", false, true}, Case{"android", true, true},
                   Case{"android without a unique id", true, false}}) {
        SCOPED_TRACE(c.platform);
        TearDown();
        SetUp();
        ANDROID = c.android;
        engine::DeviceInfo& d = engine::device();
        if (!c.uniqueId) d.uniqueId.clear();
        if (c.android) {
            d.abi = "x86_64";
            d.brand = "simulated";
            d.deviceName = "simulator";
            d.manufacturer = "Nimbo";
            d.model = "Simulated Phone";
            d.product = "simulator";
        }
        apsalar::start(kApiKey, kApiSecret);
        apsalar::event("launch", {{"result", 1}});
        auto stored = rows();
        ASSERT_EQ(stored.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            std::set<std::string> want = i == 0 ? startKeys : eventKeys;
            if (c.android) want.insert(androidKeys.begin(), androidKeys.end());
            if (!c.uniqueId) want.erase("u");
            Address a = parse(stored[i].url);
            EXPECT_EQ(a.keys, want);
            EXPECT_EQ(a.endpoint, i == 0 ? "start" : "event");
            EXPECT_TRUE(stored[i].url.starts_with(server.baseUri()));
        }
        Address start = parse(stored[0].url), event = parse(stored[1].url);
        EXPECT_EQ(start.pairs["a"], kApiKey);
        EXPECT_EQ(start.pairs["rt"], "json");
        EXPECT_EQ(start.pairs["av"], "2.0");
        EXPECT_EQ(start.pairs["n"], "Nimbo Quiz 2");
        EXPECT_EQ(event.pairs["n"], "launch");
        EXPECT_EQ(event.pairs["s"], start.pairs["s"]);
        EXPECT_EQ(stored[0].sessionid, start.pairs["s"]);
        if (c.android) {
            EXPECT_EQ(event.pairs["mo"], "Simulated Phone");
        }
    }
}

// The event data's JSON is escaped byte by byte; the query text holds only
// letters, digits, "%", "+", "=" and "&"; the digest after "&h=" is SHA-1 of
// the secret, "?" and the query text as stored; nothing secret is stored.
TEST_F(AnalyticsTest, EscapingAndSignature) {
    apsalar::start(kApiKey, kApiSecret);
    Json data = {{"result", 0}, {"fail_coord", "3,4"}};
    apsalar::event("play_ep1_sc1_q1", data);
    apsalar::event("a b\nc", {{"label", "x"}});
    auto stored = rows();
    ASSERT_EQ(stored.size(), 3u);
    std::string e = stored[1].url.substr(stored[1].url.find("e=") + 2);
    e = e.substr(0, e.find('&'));
    EXPECT_EQ(e, "%7B%22fail%5Fcoord%22%3A%223%2C4%22%2C%22result%22%3A0%7D");
    EXPECT_EQ(Json::parse(formDecode(e)), data);
    EXPECT_EQ(stored[1].data, data.dump());
    EXPECT_NE(stored[2].url.find("n=a+b%0D%0Ac&"), std::string::npos);
    for (const auto& row : stored) {
        Address a = parse(row.url);
        EXPECT_EQ(a.query.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789%+=&"),
                  std::string::npos)
            << a.query;
        EXPECT_EQ(a.digest, engine::sha1Hex(kApiSecret + "?" + a.query));
        EXPECT_EQ(a.digest.size(), 40u);
        EXPECT_EQ(row.url.find(kApiSecret), std::string::npos);
        EXPECT_EQ(row.data.find(kApiSecret), std::string::npos);
    }
    EXPECT_EQ(apsalar::addSecurityHash("a=b", "k"), "a=b&h=" + engine::sha1Hex("k?a=b"));
}

// "t" counts whole seconds from the session's start; the row's time is the
// clock at the call; a second session gives later events a new "s".
TEST_F(AnalyticsTest, SessionClockAndIds) {
    engine::device().guid = "";
    apsalar::start(kApiKey, kApiSecret);
    engine::setCalendarClock(kClock + 125);
    apsalar::event("launch");
    apsalar::start(kApiKey, kApiSecret);
    engine::setCalendarClock(kClock + 130);
    apsalar::event("launch");
    auto stored = rows();
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].time, kClock);
    EXPECT_EQ(parse(stored[1].url).pairs["t"], "125");
    EXPECT_EQ(stored[1].time, kClock + 125);
    EXPECT_EQ(parse(stored[3].url).pairs["t"], "5");
    EXPECT_EQ(stored[1].sessionid, stored[0].sessionid);
    EXPECT_NE(stored[2].sessionid, stored[0].sessionid);
    EXPECT_EQ(stored[3].sessionid, stored[2].sessionid);
    EXPECT_EQ(stored[2].sessionid.size(), 36u);
    // An event without data carries no "e" and stores no data.
    EXPECT_EQ(parse(stored[1].url).keys.count("e"), 0u);
    EXPECT_EQ(stored[1].data, "");
}

// A missing key or secret raises naming it and changes nothing; an empty one
// (no setting) turns the client off with one line; events before any start
// are dropped with the warning.
TEST_F(AnalyticsTest, MissingAndEmptyCredentials) {
    configSet("ENABLE_APSALAR_LOGS", true);
    LogCapture log;
    apsalar::event("launch");
    EXPECT_TRUE(log.contains("apslr:\tWARNING: apsalar.event called before apsalar.start. "
                             "aborting."));
    try {
        apsalar::start(std::nullopt, kApiSecret);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "apsalar.start is missing required \"apiKey\" parameter");
    }
    try {
        apsalar::start(kApiKey, std::nullopt);
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "apsalar.start is missing required \"apiSecret\" parameter");
    }
    EXPECT_TRUE(rows().empty());
    apsalar::start("", "");
    apsalar::start(kApiKey, "");
    apsalar::event("launch");
    EXPECT_TRUE(rows().empty());
    int offLines = 0;
    for (const auto& line : log.lines())
        offLines += line.find("analytics is off") != std::string::npos;
    EXPECT_EQ(offLines, 1);
}

// With the apsalar log channel open an event prints its name and data
// between bars.
TEST_F(AnalyticsTest, EventLogLines) {
    configSet("ENABLE_APSALAR_LOGS", true);
    apsalar::start(kApiKey, kApiSecret);
    LogCapture log;
    apsalar::event("play_ep1_sc1_q1", {{"pass_coord", "3,4"}, {"result", 1}});
    std::vector<std::string> want = {"",
                                     std::string(64, '-'),
                                     "apslr:\tevent called with name \"play_ep1_sc1_q1\"",
                                     "apslr:\twith data:",
                                     "apslr:\t\tpass_coord = \"3,4\"",
                                     "apslr:\t\tresult = 1",
                                     std::string(64, '-'),
                                     ""};
    EXPECT_EQ(log.lines(), want);
}

// Loading: an unknown documents folder fails; a file left without its table
// gets one; outside text is bound, never spliced into a statement.
TEST_F(AnalyticsTest, LoadingAndTheStore) {
    engine::device().documentsDir = "UNKNOWN";
    try {
        apsalar::load();
        FAIL();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "apsalar is not supported on this platform.");
    }
    engine::device().documentsDir = dir.string();
    std::filesystem::remove(apsalar::dbPath());
    std::ofstream(apsalar::dbPath()).close(); // an empty file, as a kill could leave it
    apsalar::load();
    apsalar::start(kApiKey, kApiSecret);
    const std::string hostile = "x'); DROP TABLE events; --\"";
    apsalar::event(hostile, {{"label", hostile}});
    auto stored = rows();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].name, hostile);
    EXPECT_EQ(Json::parse(stored[1].data)["label"], hostile);
    EXPECT_EQ(apsalar::getQueue()->getRecordCount(), 2);
}

} // namespace analyticsRequestTest
