/*
 * Gives each test an analytics client that talks to a local fake server instead of the real
 * service. Setup puts the platform flags, device data, configuration, web service and clock into a
 * known state and loads the client last; teardown undoes this, since all of it is global. Tests
 * then drive the requests by polling through the pump and read the event table straight from the
 * database.
 */
#pragma once
// The analytics client against a fake service: a fresh documents folder, the
// service's address in the configuration, a set clock and a pump that polls
// the web service until a condition holds.
#include "common/libs/apsalarQueue.h"
#include "common/libs/config.h"
#include "common/libs/safe.h"
#include "common/platform/environment.h"
#include "engine/calendarClock.h"
#include "engine/database.h"
#include "engine/device.h"
#include "engine/web.h"
#include "tests/fakeServers.h"
#include "tests/testSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace testing_support {

inline const std::string kApiKey = "testkeyabcdefghij";
inline const std::string kApiSecret = "s3cr3tK9";
inline constexpr std::int64_t kClock = 1767225600;

class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests do not share a database.
        dir = freshDir(std::string("analytics-") +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        nimbo::resetPlatform();
        nimbo::DEVICE = nimbo::ENABLE_APSALAR = true;
        engine::device() = engine::DeviceInfo{};
        engine::DeviceInfo& d = engine::device();
        d.documentsDir = dir.string();
        d.appId = "com.nimbo.quiz2";
        d.appVersion = "2.0";
        d.appName = "Nimbo Quiz 2";
        d.osBrand = "iOS";
        d.osVersion = "17.0";
        d.uniqueId = "device-1";
        // Must be saved before the next line replaces the configuration; teardown puts it back.
        savedConfig = nimbo::config();
        nimbo::config() = nimbo::Json::object();
        nimbo::configSet("APSALAR_API_URI", server.baseUri());
        engine::WebService::instance().reset();
        engine::WebService::instance().setTimeouts({2, 5});
        engine::setCalendarClock(kClock);
        nimbo::apsalar::reset();
        // Comes last, so that the client loads with the server address, documents folder and clock
        // already in place.
        nimbo::apsalar::load();
    }
    void TearDown() override {
        // The fake server is a member and outlives this call, so the web service is reset while
        // its peer still exists.
        engine::WebService::instance().reset();
        engine::WebService::instance().setTimeouts({});
        nimbo::apsalar::reset();
        nimbo::config() = savedConfig;
        engine::device() = engine::DeviceInfo{};
        engine::resetCalendarClock();
        nimbo::resetPlatform();
    }

    // Polls the web service until `done` holds (at most `limit`); returns whether it held.
    template <typename F>
    static bool pump(F done, std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        auto until = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the time limit, so one that already holds succeeds
        // without a poll, and one met by the last poll still counts.
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            engine::WebService::instance().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // The stored rows in rowid order.
    std::vector<nimbo::apsalar::Record> rows() const {
        // Opens a database connection of its own for each call and so sees what is stored, not
        // what the client holds in memory.
        engine::Database db(nimbo::apsalar::dbPath());
        auto read = db.prepare("SELECT rowid, name, data, time, sessionid, url FROM events "
                               "ORDER BY rowid");
        std::vector<nimbo::apsalar::Record> out;
        while (read.step())
            out.push_back({read.integer(0), read.text(1), read.text(2), read.integer(3),
                           read.text(4), read.text(5)});
        return out;
    }

    // Constructed with the fixture, before SetUp() asks for its address.
    FakeServer server{"/api/v1/", analyticsSignature(kApiSecret)};
    std::filesystem::path dir;
    nimbo::Json savedConfig;
};

} // namespace testing_support
