// The send queue against the fake service: the queue cases as one table, the
// time-out, the callbacks' arguments and rows kept across runs.
#include "tests/analyticsFixture.h"

namespace analyticsQueueTest {

using namespace nimbo;
using namespace testing_support;
using engine::Connection;

// The part of a request that the client signed: what the store holds.
std::string signedPart(const std::string& raw) {
    return raw.substr(0, raw.find("&h="));
}

struct Outcome {
    int progress = 0, finishes = 0, failures = 0;
    std::vector<Json> results;
    std::vector<long> codes; // of each failure's task; -1 when it had none
    std::vector<std::string> progressUrls;
};

void watch(apsalar::EventQueue& queue, Outcome& out) {
    queue.setProgressCallback([&out](const Json& record) {
        ++out.progress;
        out.progressUrls.push_back(record.at("url"));
    });
    queue.setFinishCallback([&out] { ++out.finishes; });
    queue.setFailureCallback(
        [&out](const Json&, const Json& result, std::optional<long> responseCode) {
            ++out.failures;
            out.results.push_back(result);
            out.codes.push_back(responseCode.value_or(-1));
        });
}

// Each case queues a session's start and some events, sends once and checks
// what the service saw, the callbacks and the rows left; a case that fails
// then sends again with the service answering "ok" and checks that the row
// that failed goes first.
TEST_F(AnalyticsTest, QueueCases) {
    struct Case {
        const char* name;
        int events; // events after the session start; -1: nothing queued at all
        std::vector<Reply> replies;
        Connection connection;
        std::size_t requests; // reaching the service in the first send
        int progress, finishes, failures;
        std::size_t rowsLeft;
        Json result; // the first failure's result
    };
    const std::vector<Case> cases = {
        {"empty store finishes at once", -1, {}, Connection::Wifi, 0, 0, 1, 0, 0, nullptr},
        {"three rows all accepted", 2, {}, Connection::Wifi, 3, 3, 1, 0, 0, nullptr},
        {"another status keeps the row first",
         2,
         {Reply::ok(), Reply::status_("error")},
         Connection::Wifi,
         2,
         1,
         0,
         1,
         2,
         Json{{"status", "error"}}},
        {"a body that is not JSON keeps the row",
         1,
         {Reply::body_("<html>ok</html>")},
         Connection::Wifi,
         1,
         0,
         0,
         1,
         2,
         nullptr},
        {"HTTP 500 with an ok body is accepted",
         1,
         {Reply::body_(R"({"status":"ok"})", 500)},
         Connection::Wifi,
         2,
         2,
         1,
         0,
         0,
         nullptr},
        {"a dropped connection keeps the row",
         1,
         {Reply::drop()},
         Connection::Wifi,
         1,
         0,
         0,
         1,
         2,
         nullptr},
        {"no connection sends nothing",
         1,
         {},
         Connection::None,
         0,
         0,
         0,
         1,
         2,
         apsalar::NO_CONNECTION},
        {"a connection of no known kind waits",
         1,
         {},
         Connection::Other,
         0,
         0,
         0,
         1,
         2,
         apsalar::NO_CONNECTION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        server.script(c.replies);
        std::size_t before = server.arrivalCount();
        if (c.events >= 0) apsalar::start(kApiKey, kApiSecret);
        for (int i = 0; i < c.events; ++i)
            apsalar::event("play_ep1_sc1_q" + std::to_string(i + 1), {{"result", 1}});
        std::vector<apsalar::Record> stored = rows();
        engine::device().connection = c.connection;
        auto queue = apsalar::getQueue();
        Outcome out;
        watch(*queue, out);
        queue->send();
        ASSERT_TRUE(pump([&] { return out.finishes + out.failures > 0; }));
        std::vector<Arrival> seen = server.arrivals();
        seen.erase(seen.begin(), seen.begin() + long(before));
        EXPECT_EQ(seen.size(), c.requests);
        EXPECT_EQ(out.progress, c.progress);
        EXPECT_EQ(out.finishes, c.finishes);
        EXPECT_EQ(out.failures, c.failures);
        EXPECT_EQ(rows().size(), c.rowsLeft);
        EXPECT_EQ(server.maxInFlight(), seen.empty() ? server.maxInFlight() : 1);
        // The service saw the stored rows in rowid order, each signed.
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_TRUE(seen[i].signatureOk) << seen[i].rawQuery;
            EXPECT_EQ(signedPart(seen[i].rawQuery),
                      signedPart(stored[i].url.substr(stored[i].url.find('?') + 1)));
        }
        if (c.failures) {
            EXPECT_EQ(out.results[0], c.result);
            EXPECT_EQ(out.codes[0] == -1, c.connection != Connection::Wifi);
            // The next send, with a connection and an "ok" service, starts with the failed row.
            std::string failed = rows().front().url;
            engine::device().connection = Connection::Wwan;
            server.script({});
            std::size_t retryFrom = server.arrivalCount();
            queue->send();
            ASSERT_TRUE(pump([&] { return out.finishes > 0; }));
            Arrival first = server.arrivals().at(retryFrom);
            EXPECT_EQ(signedPart(first.rawQuery), signedPart(failed.substr(failed.find('?') + 1)));
            EXPECT_EQ(first.query.at("c"), "wwan");
            EXPECT_TRUE(rows().empty());
        }
    }
}

// Sends made while a request is in flight only add to the count; the run then
// goes on until the larger count is used up.
TEST_F(AnalyticsTest, SendWhileInFlightExtendsTheRun) {
    apsalar::start(kApiKey, kApiSecret);
    for (int i = 0; i < 4; ++i)
        apsalar::event("skip", {{"label", "balloon-hint"}});
    auto queue = apsalar::getQueue();
    Outcome out;
    watch(*queue, out);
    queue->send(1);
    EXPECT_TRUE(queue->waitingForCallback());
    queue->send(2);
    EXPECT_EQ(engine::WebService::instance().inFlight(), 1u);
    EXPECT_EQ(queue->getSendsRemaining(), 3);
    ASSERT_TRUE(pump([&] { return out.finishes > 0; }));
    EXPECT_EQ(server.arrivalCount(), 3u);
    EXPECT_EQ(server.maxInFlight(), 1);
    EXPECT_EQ(out.progress, 3);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_EQ(queue->getSendsRemaining(), 0);
}

// "c" follows the signature on every request, "lag" only on events, after
// "c"; a row queued 90 s before its send carries lag=90.
TEST_F(AnalyticsTest, ConnectionAndLagFollowTheSignature) {
    apsalar::start(kApiKey, kApiSecret);
    apsalar::event("launch");
    engine::setCalendarClock(kClock + 90);
    auto queue = apsalar::getQueue();
    Outcome out;
    watch(*queue, out);
    queue->send();
    ASSERT_TRUE(pump([&] { return out.finishes > 0; }));
    std::vector<Arrival> seen = server.arrivals();
    ASSERT_EQ(seen.size(), 2u);
    auto tail = [](const Arrival& a) { return a.rawQuery.substr(a.rawQuery.find("&h=") + 43); };
    EXPECT_EQ(seen[0].path, "/api/v1/start");
    EXPECT_EQ(tail(seen[0]), "&c=wifi");
    EXPECT_EQ(seen[1].path, "/api/v1/event");
    EXPECT_EQ(tail(seen[1]), "&c=wifi&lag=90");
    // The progress callback gets the record as sent.
    EXPECT_TRUE(out.progressUrls[1].ends_with("&c=wifi&lag=90"));
}

// A service that never answers: the request ends after its time-out as a
// failure, the row stays, and the next send tries it again.
TEST_F(AnalyticsTest, ServerThatNeverAnswersTimesOut) {
    engine::WebService::instance().setTimeouts({1, 0.5});
    server.script({Reply::never()});
    apsalar::start(kApiKey, kApiSecret);
    apsalar::event("launch");
    auto queue = apsalar::getQueue();
    Outcome out;
    watch(*queue, out);
    auto began = std::chrono::steady_clock::now();
    queue->send();
    ASSERT_TRUE(pump([&] { return out.failures > 0; }));
    auto took = std::chrono::steady_clock::now() - began;
    EXPECT_GE(took, std::chrono::milliseconds(450));
    EXPECT_TRUE(out.results[0].is_null());
    EXPECT_EQ(out.codes[0], 0);
    EXPECT_FALSE(queue->waitingForCallback());
    ASSERT_EQ(rows().size(), 2u);
    queue->send();
    ASSERT_TRUE(pump([&] { return out.finishes > 0; }));
    std::vector<Arrival> seen = server.arrivals();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(signedPart(seen[1].rawQuery), signedPart(seen[0].rawQuery));
    EXPECT_TRUE(rows().empty());
}

// Rows outlive the process: a new run (a new client over the same folder)
// finds what was not accepted and sends it first.
TEST_F(AnalyticsTest, RowsKeptAcrossRunsUntilAccepted) {
    server.script({Reply::status_("busy")});
    apsalar::start(kApiKey, kApiSecret);
    apsalar::event("launch");
    Outcome out;
    watch(*apsalar::getQueue(), out);
    apsalar::getQueue()->send();
    ASSERT_TRUE(pump([&] { return out.failures > 0; }));
    std::vector<apsalar::Record> before = rows();

    apsalar::reset(); // the next run
    apsalar::load();
    ASSERT_EQ(rows().size(), 2u);
    EXPECT_EQ(rows()[0].url, before[0].url);
    apsalar::start(kApiKey, kApiSecret);
    Outcome next;
    watch(*apsalar::getQueue(), next);
    apsalar::getQueue()->send();
    ASSERT_TRUE(pump([&] { return next.finishes > 0; }));
    std::vector<Arrival> seen = server.arrivals();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(signedPart(seen[1].rawQuery), signedPart(seen[0].rawQuery));
    EXPECT_NE(seen[3].query.at("s"), seen[1].query.at("s")); // the new session's start
    EXPECT_EQ(next.progress, 3);
    EXPECT_TRUE(rows().empty());
}

// A request queued while a run keeps its reading open is stored and sent.
TEST_F(AnalyticsTest, RequestQueuedDuringARunIsKept) {
    apsalar::start(kApiKey, kApiSecret);
    auto queue = apsalar::getQueue();
    Outcome out;
    watch(*queue, out);
    queue->send();
    EXPECT_TRUE(queue->waitingForCallback());
    apsalar::event("during", {{"n", 1}});
    EXPECT_EQ(rows().size(), 2u);
    queue->send();
    ASSERT_TRUE(pump([&] { return out.finishes > 0; }));
    EXPECT_EQ(out.progress, 2);
    EXPECT_TRUE(rows().empty());
}

} // namespace analyticsQueueTest
