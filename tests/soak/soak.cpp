// The progress store's crash soak. "soak save DIR" loads the store in DIR and
// then records one pass after another, saving after each and printing the
// number of passes on disk once save returns; it runs until it is killed.
// "soak check DIR MIN" loads the store and fails unless it found saved state
// holding at least MIN passes. ./nimbo.sh soak drives both.
#include "common/objects/contextMgr.h"
#include "engine/device.h"
#include "engine/logSink.h"
#include "objects/stateMgr.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

using namespace nimbo;

namespace {

double totalPasses() {
    double total = 0;
    for (const Json& e : stateMgr.tree()["episodes"])
        for (const Json& s : e["scenes"])
            for (const Json& q : s["questions"])
                for (const Json& k : q["steps"])
                    total += k.value("totalPasses", 0.0);
    return total;
}

// The i-th step of the whole tree, cycling: every record grows in turn.
void passStep(long i) {
    long n = 0, count = 0;
    const Json& episodes = stateMgr.tree()["episodes"];
    for (const Json& e : episodes)
        for (const Json& s : e["scenes"])
            for (const Json& q : s["questions"])
                count += long(q["steps"].size());
    long target = i % count;
    for (std::size_t e = 0; e < episodes.size(); ++e)
        for (std::size_t s = 0; s < episodes[e]["scenes"].size(); ++s) {
            const Json& questions = episodes[e]["scenes"][s]["questions"];
            for (std::size_t q = 0; q < questions.size(); ++q)
                for (std::size_t k = 0; k < questions[q]["steps"].size(); ++k, ++n)
                    if (n == target) {
                        int ei = int(e) + 1, si = int(s) + 1, qi = int(q) + 1, ki = int(k) + 1;
                        stateMgr.passEpisodeSceneQuestion(ei, si, qi, ki);
                        stateMgr.addEpisodeSceneQuestionTimeSpent(ei, si, qi, ki, 1.25);
                        return;
                    }
        }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: soak save DIR | soak check DIR MIN\n");
        return 2;
    }
    std::string mode = argv[1];
    engine::device().documentsDir = argv[2];
    std::filesystem::create_directories(argv[2]);
    bool created = false;
    engine::LogSink previous = engine::setLogSink([&](std::string_view line) {
        if (line.find("creating new game state") != std::string_view::npos) created = true;
        if (mode == "check") std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
    });
    (void)previous;
    auto context = contextMgr.newContext();
    stateMgr.init(*context);
    if (mode == "check") {
        double min = argc > 3 ? std::atof(argv[3]) : 0;
        double found = totalPasses();
        std::printf("%.0f\n", found);
        if (created && min > 0) return 3;
        return found >= min ? 0 : 1;
    }
    for (long i = long(totalPasses());; ++i) {
        passStep(i);
        if (!stateMgr.save()) return 4;
        std::printf("%.0f\n", totalPasses());
        std::fflush(stdout);
    }
}
