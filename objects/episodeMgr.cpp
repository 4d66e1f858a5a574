/*
 * Turns an episode number into checked lists of scenes and question slots. loadEpisode picks the
 * data file from the fixed list, loadEpisodeData runs it and walks its scenes, and readSlot checks
 * one slot at a time. The first entry of the wrong form raises, so a caller gets a complete
 * EpisodeData or an exception.
 */
#include "objects/episodeMgr.h"

#include "common/libs/safe.h"
#include "common/libs/util.h"

#include <nlohmann/json.hpp>

namespace nimbo {

const std::vector<EpisodeEntry> episodeMgr = {
    {"Zide Zodu", "episodes/episode1"},
    {"Did Azed", "episodes/episode2"},
    {"Daroz Ado", "episodes/episode3"},
};

namespace {

// where is either empty or ends in a space, so the parts join into text such as: scene 2 slot 3
// needs a boolean "timer".
[[noreturn]] void raiseForm(const std::string& file, const std::string& where,
                            const std::string& what) {
    throw Error("episode data " + util::quoted(file) + ": " + where + what);
}

QuestionSlot readSlot(const std::string& file, const std::string& where, const Json& slot) {
    if (!slot.is_object()) raiseForm(file, where, "is not a table");
    // Indexing a const Json with an absent key is undefined behaviour, so contains has to come
    // first.
    const Json* path = slot.contains("file") ? &slot["file"] : nullptr;
    if (!path || !path->is_string() || path->get<std::string>().empty())
        raiseForm(file, where, "needs a text \"file\"");
    QuestionSlot result;
    result.file = *path;
    if (slot.contains("steps")) {
        const Json& steps = slot["steps"];
        // The type test runs before get, so a text or 1.5 is refused instead of converted. Without
        // "steps" the slot keeps its default of 1.
        if (!steps.is_number_integer() || steps.get<int>() < 1)
            raiseForm(file, where, "\"steps\" must be a whole number from 1");
        result.steps = steps;
    }
    // Unlike steps, timer must be given: leaving it out raises even though the field has a
    // default.
    if (!slot.contains("timer") || !slot["timer"].is_boolean())
        raiseForm(file, where, "needs a boolean \"timer\"");
    result.timer = slot["timer"];
    return result;
}

} // namespace

EpisodeData loadEpisodeData(const std::string& file) {
    Json document = safe::dofile(file);
    if (!document.is_object() || !document.contains("scenes") || !document["scenes"].is_array() ||
        document["scenes"].empty())
        raiseForm(file, "", "needs a non-empty list \"scenes\"");
    EpisodeData data;
    int s = 0;
    for (const Json& scene : document["scenes"]) {
        ++s;
        std::string where = "scene " + std::to_string(s) + " ";
        if (!scene.is_object() || !scene.contains("questions") || !scene["questions"].is_array() ||
            scene["questions"].empty())
            raiseForm(file, where, "needs a non-empty list \"questions\"");
        SceneData sceneData;
        int q = 0;
        for (const Json& slot : scene["questions"])
            sceneData.questions.push_back(
                readSlot(file, where + "slot " + std::to_string(++q) + " ", slot));
        data.scenes.push_back(std::move(sceneData));
    }
    return data;
}

EpisodeData loadEpisode(int e) {
    // Episodes count from 1: with three entries, 3 reads index 2, while 0 and 4 raise before the
    // list is indexed.
    if (e < 1 || e > int(episodeMgr.size()))
        throw Error("no episode " + std::to_string(e) + " in the episode list");
    return loadEpisodeData(episodeMgr[std::size_t(e - 1)].data);
}

NIMBO_MODULE("objects.episodeMgr") {}

} // namespace nimbo
