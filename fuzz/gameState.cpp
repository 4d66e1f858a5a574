// The progress file: parsed, checked and, when its form passes, completed
// from the episode data and migrated as a start does, then read through every
// operation of the store and written back; what is written reads back equal.
// Run from the top of the sources (the episode data files).
// Seeds: tests/fixtures/gamestate/*
#include "engine/dataFile.h"
#include "objects/stateMgr.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>

using nimbo::Json;
using nimbo::stateMgr;

namespace {

void readEveryRecord() {
    const Json& episodes = stateMgr.tree()["episodes"];
    for (std::size_t e = 0; e < episodes.size(); ++e) {
        int ei = int(e) + 1;
        (void)stateMgr.getEpisodeBestTimeText(ei);
        (void)stateMgr.getEpisodeCumilativeSceneBestTime(ei);
        (void)stateMgr.getEpisodeGrade(ei);
        (void)stateMgr.getEpisodeProgress(ei);
        (void)stateMgr.getEpisodeTotalTimeSpentText(ei);
        (void)stateMgr.getEpisodeCalendarTimeText(ei);
        (void)stateMgr.affirmPassEpisode(ei, 5, 5);
        const Json& scenes = episodes[e]["scenes"];
        for (std::size_t s = 0; s < scenes.size(); ++s) {
            int si = int(s) + 1;
            (void)stateMgr.getEpisodeSceneStarRating(ei, si);
            (void)stateMgr.getEpisodeSceneBestTimeText(ei, si);
            (void)stateMgr.getEpisodeSceneTotalTimeSpentText(ei, si);
            (void)stateMgr.getEpisodeSceneCalendarTimeText(ei, si);
            const Json& questions = scenes[s]["questions"];
            for (std::size_t q = 0; q < questions.size(); ++q)
                if (questions[q].contains("steps")) // records beyond the data keep their form
                    for (std::size_t k = 0; k < questions[q]["steps"].size(); ++k) {
                        int qi = int(q) + 1, ki = int(k) + 1;
                        stateMgr.passEpisodeSceneQuestion(ei, si, qi, ki);
                        stateMgr.addEpisodeSceneQuestionTimeSpent(ei, si, qi, ki, 0.5);
                        (void)stateMgr.getEpisodeSceneQuestionTotalTries(ei, si, qi, ki);
                    }
        }
    }
    (void)stateMgr.getSoundOn();
    (void)stateMgr.getShowSkipButton("balloon-hint");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<Json> tree;
    try {
        tree =
            engine::parseData(std::string(reinterpret_cast<const char*>(data), size), "gamestate");
    } catch (const std::exception&) {
        return 0; // not a data file: the store moves it aside
    }
    if (nimbo::gameStateOutOfDate(*tree) || nimbo::checkGameState(*tree)) return 0;
    stateMgr.adoptTree(std::move(tree));
    readEveryRecord();
    std::string text;
    try {
        text = stateMgr.tree().dump(1, '\t');
    } catch (const Json::type_error&) {
        return 0; // text that is not UTF-8: save reports the failure
    }
    Json back = engine::parseData(text, "written");
    if (back != stateMgr.tree()) std::abort();
    if (nimbo::checkGameState(back)) std::abort();
    stateMgr.reset();
    return 0;
}
