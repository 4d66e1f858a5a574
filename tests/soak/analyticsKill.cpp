// The analytics client's kill soak: the test game on a simulated Android
// device queues an event every frame and sends its queue every other frame to
// the fake service; it is killed with SIGKILL at a random moment (seeded),
// again and again. After each kill the event store and what the service has
// received are compared:
//   - lost: an event the game reported queued that is neither stored nor received;
//   - sent after acceptance: a row received again after the game deleted it;
//   - re-sent: a row received again that was still stored (the kill came
//     between the service's reply and the game's delete; allowed).
// A last run without a kill drains the store. Exit status 0 when nothing
// was lost and nothing was sent twice after its acceptance.
//   nimbo_analytics_soak [KILLS] [SEED]
#include "engine/dataFile.h"
#include "engine/database.h"
#include "tests/fakeServers.h"
#include "tests/testSupport.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace testing_support;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const std::string kSecret = "K1llsecr";

struct Stored {
    std::set<std::string> labels; // of the queued "skip" events
    std::set<std::string> rows;   // each row's signed query
};

std::string signedPart(const std::string& query) {
    return query.substr(0, query.find("&h="));
}

std::string labelOf(const std::string& json) {
    nlohmann::json data = nlohmann::json::parse(json, nullptr, false);
    return data.is_object() && data.contains("label") ? data["label"].get<std::string>() : "";
}

Stored readStore(const fs::path& file) {
    Stored s;
    if (!fs::exists(file)) return s;
    engine::Database db(file.string());
    // A kill before the table was made leaves a file without it: nothing stored yet.
    auto table = db.prepare("SELECT COUNT(*) FROM sqlite_master WHERE name = 'events'");
    if (!table.step() || table.integer(0) == 0) return s;
    auto read = db.prepare("SELECT data, url FROM events");
    while (read.step()) {
        std::string label = labelOf(read.text(0));
        if (!label.empty()) s.labels.insert(label);
        std::string url = read.text(1);
        s.rows.insert(signedPart(url.substr(url.find('?') + 1)));
    }
    return s;
}

pid_t launch(const fs::path& work, const fs::path& out, int frames) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(127);
        int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        std::string f = std::to_string(frames);
        execl(NIMBO_TEST_GAME, NIMBO_TEST_GAME, "--headless", "--platform", "android", "--frames",
              f.c_str(), "--documents", "docs", (char*)nullptr);
        _exit(127);
    }
    return pid;
}

void readReported(const fs::path& out, std::set<std::string>& reported) {
    std::ifstream in(out);
    const std::string prefix = "driver queued ";
    for (std::string line; std::getline(in, line);)
        if (line.starts_with(prefix)) reported.insert(line.substr(prefix.size()));
}

} // namespace

int main(int argc, char** argv) {
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    const unsigned seed = argc > 2 ? unsigned(std::atoi(argv[2])) : 16;
    FakeServer service("/api/v1/", analyticsSignature(kSecret));
    service.script({}, Reply::ok(2)); // a short wait keeps a request in flight
    fs::path work = makeWorkDir("analytics-kill");
    fs::create_directories(work / "docs");
    nlohmann::json document = engine::readDataFile(work / "config");
    nlohmann::json& c = document[0];
    c["GOTO_SCENE"] = true;
    c["GOTO_SCENE_FILE"] = "tests/analyticsDriver";
    c["GOTO_SCENE_RUN_ARGS"] = {2, 1, 2}; // send every 2 frames, queue every frame, 2 ms a frame
    c["ENABLE_CONTEXT_REPORT"] = false;
    c["APSALAR_API_URI"] = service.baseUri();
    c["APSALAR_API_KEY_DEV"] = "soakkeyabcdefghij";
    c["APSALAR_API_SECRET_DEV"] = kSecret;
    std::ofstream(work / "config") << document.dump(2);
    const fs::path store = work / "docs" / "apsalar.sqlite3", out = work / "out.txt";

    std::mt19937 random(seed);
    // Start-up takes about 0.2 s (the progress store syncs its files): most kills land
    // after it, while the game queues and sends, some during it.
    std::uniform_int_distribution<int> delayMs(20, 450);
    std::set<std::string> reported, accepted, lostLabels;
    std::size_t seenArrivals = 0;
    std::set<std::string> everReceived;
    int sentAfterAcceptance = 0, resent = 0;
    auto began = Clock::now();

    auto check = [&](bool final) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // late arrivals land
        Stored now = readStore(store);
        std::vector<Arrival> arrivals = service.arrivals();
        std::set<std::string> receivedLabels;
        for (std::size_t i = 0; i < arrivals.size(); ++i) {
            std::string row = signedPart(arrivals[i].rawQuery);
            if (i >= seenArrivals) {
                if (accepted.count(row))
                    ++sentAfterAcceptance;
                else if (everReceived.count(row))
                    ++resent;
                everReceived.insert(row);
            }
            if (arrivals[i].query.count("e"))
                receivedLabels.insert(labelOf(arrivals[i].query.at("e")));
        }
        seenArrivals = arrivals.size();
        for (const std::string& row : everReceived)
            if (!now.rows.count(row)) accepted.insert(row);
        for (const std::string& label : reported)
            if (!now.labels.count(label) && !receivedLabels.count(label)) lostLabels.insert(label);
        return final ? now.rows.size() : 0;
    };

    for (int i = 0; i < kills; ++i) {
        pid_t pid = launch(work, out, 1000000);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        readReported(out, reported);
        check(false);
    }
    // Last runs, not killed and queueing nothing, send everything left.
    c["GOTO_SCENE_RUN_ARGS"] = {1, 0, 1};
    std::ofstream(work / "config") << document.dump(2);
    service.script({}, Reply::ok());
    std::size_t before = readStore(store).rows.size(), left = before;
    for (int run = 0; run < 10 && left > 0; ++run) {
        pid_t pid = launch(work, out, 3000);
        waitpid(pid, nullptr, 0);
        readReported(out, reported);
        left = check(true);
    }
    double seconds = std::chrono::duration<double>(Clock::now() - began).count();

    std::printf("analytics kill soak (seed %u): %d kills in %.1f s; %zu events reported "
                "queued, %zu requests received, %zu rows accepted; %zu rows stored before the "
                "last run, %zu after it; lost %zu, sent again after acceptance %d, re-sent "
                "while still stored %d\n",
                seed, kills, seconds, reported.size(), seenArrivals, accepted.size(), before, left,
                lostLabels.size(), sentAfterAcceptance, resent);
    for (const std::string& label : lostLabels)
        std::printf("lost: %s\n", label.c_str());
    return lostLabels.empty() && sentAfterAcceptance == 0 && left == 0 ? 0 : 1;
}
