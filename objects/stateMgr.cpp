/*
 * Keeps the player's progress as one JSON tree in memory, which the methods read and change in
 * place through episode, scene, question and step numbers that start at 1. Start-up comes first:
 * it loads the main file or its backup, or else makes a new tree, then adds missing records and
 * fields and saves. The other setters change memory only, so a caller that wants a change on disk
 * must save afterwards. The free functions check, complete and rate without needing the manager,
 * and small readers turn absent or mistyped fields into defaults.
 */
#include "objects/stateMgr.h"

#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "engine/calendarClock.h"
#include "engine/dataFile.h"
#include "engine/device.h"
#include "engine/durableFile.h"
#include "objects/timer.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>

namespace nimbo {

StateMgr::StateMgr() : mTree(std::make_unique<Json>()) {}
StateMgr::~StateMgr() = default;

StateMgr stateMgr;

namespace {

const char* const kFileName = "gamestate.json";

// Star bounds per episode and scene: {3 stars at or below, 1 star at or above}.
struct Bounds {
    double three, one;
};
// The first index is the episode and the second the scene, both from 0, so callers subtract 1 from
// their numbers.
const Bounds kCurrentBounds[2][5] = {{{25, 35}, {20, 40}, {55, 75}, {19, 39}, {35, 50}},
                                     {{22, 44}, {48, 68}, {29, 50}, {42, 78}, {32, 62}}};
// Differs from the current bounds in episode 1 scene 4 and episode 2 scenes 1 and 2, where it is
// more generous. A time of 30 in episode 1 scene 4 earns 3 stars here but 2 by the current bounds.
const Bounds kOriginalBounds[2][5] = {{{25, 35}, {20, 40}, {55, 75}, {35, 55}, {35, 50}},
                                      {{33, 55}, {56, 76}, {29, 50}, {42, 78}, {32, 62}}};

// A missing or non-numeric field reads as 0, so callers cannot tell "never stored" from a stored
// zero.
double number(const Json& record, const char* key) {
    auto found = record.find(key);
    return found != record.end() && found->is_number() ? found->get<double>() : 0.0;
}
bool flag(const Json& record, const char* key, bool fallback = false) {
    auto found = record.find(key);
    return found != record.end() && found->is_boolean() ? found->get<bool>() : fallback;
}
// Creates the field when it is missing. The sum is stored as a floating-point number, so a counter
// made as the integer 0 becomes 1.0 after one step.
void add(Json& record, const char* key, double amount) {
    record[key] = number(record, key) + amount;
}

Json newStep() {
    return {
        {"passedFirstTime", false}, {"totalPasses", 0}, {"totalFails", 0}, {"totalTimeSpent", 0}};
}

// ---- form checks ----------------------------------------------------------

struct FormCheck {
    // Prefix naming the record being checked, such as "episode 1: scene 2: question 3: step 1: ".
    // Each level saves the prefix it was given and rebuilds it for each child, so siblings do not
    // pile up.
    std::string where;
    // Holds the first error only; later failures leave it as it is.
    std::optional<std::string> error;

    bool fail(const std::string& what) {
        if (!error) error = where + what;
        return false;
    }
    // Takes the Json type test as a member function pointer, so one routine serves every kind. A
    // missing key passes, which lets saves without the later fields through to migrate, where
    // several of them are filled in.
    bool typed(const Json& record, const char* key, bool (Json::*is)() const noexcept,
               const char* kind) {
        auto found = record.find(key);
        if (found == record.end() || ((*found).*is)()) return true;
        return fail(util::quoted(key) + " is not " + kind);
    }
    bool list(const Json& record, const char* key, bool required) {
        auto found = record.find(key);
        if (found == record.end()) return required ? fail(util::quoted(key) + " is missing") : true;
        return found->is_array() ? true : fail(util::quoted(key) + " is not a list");
    }
    bool counters(const Json& record) {
        return typed(record, "passedFirstTime", &Json::is_boolean, "a boolean") &&
               typed(record, "totalPasses", &Json::is_number, "a number") &&
               typed(record, "totalFails", &Json::is_number, "a number") &&
               typed(record, "totalTimeSpent", &Json::is_number, "a number");
    }
};

// Accepts two forms: a question with a "steps" list, or one that carries the counters itself.
// affirmEpisodeState later turns the second form into the first.
bool checkQuestion(FormCheck& check, const Json& question) {
    if (!question.is_object()) return check.fail("is not a table");
    if (!question.contains("steps")) return check.counters(question); // the one-step form
    if (!check.list(question, "steps", true)) return false;
    std::string where = check.where;
    int k = 0;
    for (const Json& step : question["steps"]) {
        check.where = where + "step " + std::to_string(++k) + ": ";
        if (!step.is_object()) return check.fail("is not a table");
        if (!check.counters(step)) return false;
    }
    return true;
}

bool checkScene(FormCheck& check, const Json& scene) {
    if (!scene.is_object()) return check.fail("is not a table");
    if (!check.list(scene, "questions", true) ||
        !check.typed(scene, "locked", &Json::is_boolean, "a boolean") ||
        !check.typed(scene, "totalPasses", &Json::is_number, "a number") ||
        !check.typed(scene, "bestTime", &Json::is_number, "a number") ||
        !check.typed(scene, "bestStarRating", &Json::is_number, "a number") ||
        !check.typed(scene, "startDate", &Json::is_number, "a number"))
        return false;
    std::string where = check.where;
    int q = 0;
    for (const Json& question : scene["questions"]) {
        check.where = where + "question " + std::to_string(++q) + ": ";
        if (!checkQuestion(check, question)) return false;
    }
    return true;
}

bool checkEpisode(FormCheck& check, const Json& episode) {
    if (!episode.is_object()) return check.fail("is not a table");
    if (!check.list(episode, "scenes", true) ||
        !check.typed(episode, "passed", &Json::is_boolean, "a boolean") ||
        !check.typed(episode, "bestTime", &Json::is_number, "a number") ||
        !check.typed(episode, "startDate", &Json::is_number, "a number"))
        return false;
    std::string where = check.where;
    int s = 0;
    for (const Json& scene : episode["scenes"]) {
        check.where = where + "scene " + std::to_string(++s) + ": ";
        if (!checkScene(check, scene)) return false;
    }
    return true;
}

} // namespace

// ---- free functions ---------------------------------------------------------

bool gameStateOutOfDate(const Json& tree) {
    // A tree counts as current only when its version can be read and is high enough; a missing
    // version or one of another type makes it out of date.
    if (!tree.is_object() || !tree.contains("version")) return true;
    const Json& version = tree["version"];
    double value = 0;
    if (version.is_number()) {
        value = version.get<double>();
    } else if (version.is_string()) {
        const std::string& text = version.get_ref<const std::string&>();
        char* end = nullptr;
        value = std::strtod(text.c_str(), &end);
        // The whole text must be a number: "1.5" is read, while "1.5b" and an empty text count as
        // out of date.
        if (text.empty() || end != text.c_str() + text.size()) return true;
    } else {
        return true;
    }
    // The small slack absorbs rounding in a version equal to the current one. Negating the
    // comparison, instead of writing "less than", makes a NaN count as out of date too.
    return !(value >= kGameStateVersion - 1e-9);
}

// Returns nothing for a well-formed tree, else the first error found. Only the episode, scene,
// question and step lists that the record methods index are required.
std::optional<std::string> checkGameState(const Json& tree) {
    FormCheck check;
    if (!tree.is_object()) return "the tree is not a table";
    if (!check.typed(tree, "soundOn", &Json::is_boolean, "a boolean") ||
        !check.typed(tree, "udidSent", &Json::is_boolean, "a boolean") ||
        !check.typed(tree, "haveRatedApp", &Json::is_boolean, "a boolean") ||
        !check.typed(tree, "haveRatedAppVersion", &Json::is_number, "a number") ||
        !check.typed(tree, "popUpImpBeforeReview", &Json::is_number, "a number") ||
        !check.typed(tree, "showSkipButton", &Json::is_object, "a table") ||
        !check.list(tree, "episodes", true))
        return check.error;
    int e = 0;
    for (const Json& episode : tree["episodes"]) {
        check.where = "episode " + std::to_string(++e) + ": ";
        if (!checkEpisode(check, episode)) return check.error;
    }
    return std::nullopt;
}

// Adds what the episode data calls for and keeps existing records and counters, so it can run on
// each start. Extra scenes, questions and steps in the tree stay. Episodes before e are created
// when needed, because records are found by position.
void affirmEpisodeState(Json& tree, int e, const EpisodeData& data) {
    Json& episodes = tree["episodes"];
    while (int(episodes.size()) < e)
        episodes.push_back({{"scenes", Json::array()}, {"passed", false}, {"bestTime", 0}});
    Json& scenes = episodes[std::size_t(e - 1)]["scenes"];
    for (std::size_t i = 0; i < data.scenes.size(); ++i) {
        // A new scene starts locked unless it is the episode's first, which has no earlier scene
        // to unlock it.
        if (scenes.size() <= i)
            scenes.push_back({{"questions", Json::array()},
                              {"locked", i > 0},
                              {"totalPasses", 0},
                              {"bestTime", 0},
                              {"bestStarRating", 0}});
        Json& questions = scenes[i]["questions"];
        const std::vector<QuestionSlot>& slots = data.scenes[i].questions;
        for (std::size_t j = 0; j < slots.size(); ++j) {
            if (questions.size() <= j) questions.push_back({{"steps", Json::array()}});
            Json& question = questions[j];
            // Wraps a question that holds its own counters into a list of one step, so its counts
            // become those of step 1. The old record is moved out first because the assignment
            // replaces it.
            if (!question.contains("steps")) {
                Json old = std::move(question);
                question = Json{{"steps", Json::array({std::move(old)})}};
            }
            Json& steps = question["steps"];
            for (int k = 0; k < slots[j].steps; ++k)
                if (int(steps.size()) <= k) steps.push_back(newStep());
            for (Json& step : steps)
                step.erase("steps");
        }
    }
}

// Shows the largest unit that is not zero and drops the rest: 90000 seconds are 1500 minutes, 25
// hours and 1 day, giving "1d". Anything from 0 to 59 seconds gives "0m".
std::string getCoarseTimeText(double seconds) {
    double minutes = std::floor(seconds / 60), hours = std::floor(minutes / 60);
    double days = std::floor(hours / 24), weeks = std::floor(days / 7);
    auto text = [](double count, const char* unit) {
        return std::to_string(static_cast<long long>(count)) + unit;
    };
    if (weeks > 0) return text(weeks, "w");
    if (days > 0) return text(days, "d");
    if (hours > 0) return text(hours, "h");
    return text(minutes, "m");
}

// Both bounds are inclusive: in episode 1 scene 1 a time of 25 gives 3 stars, 30 gives 2 and 35
// gives 1. A time of 0 also gives 3, so callers check first that the scene was passed. Numbers
// outside the tables give 0.
int starRating(int e, int s, double bestTime, bool original) {
    if (e < 1 || e > 2 || s < 1 || s > 5) return 0;
    const Bounds& b = (original ? kOriginalBounds : kCurrentBounds)[e - 1][s - 1];
    if (bestTime <= b.three) return 3;
    if (bestTime >= b.one) return 1;
    return 2;
}

// ---- records ----------------------------------------------------------------

Json& StateMgr::episode(int e) {
    // The checked access throws for a number past the end, and for 0 as well, since 0 - 1 turns
    // into a huge unsigned index. The other record accessors work the same way.
    return (*mTree)["episodes"].at(std::size_t(e - 1));
}
const Json& StateMgr::episode(int e) const {
    return mTree->at("episodes").at(std::size_t(e - 1));
}
Json& StateMgr::scene(int e, int s) {
    return episode(e)["scenes"].at(std::size_t(s - 1));
}
const Json& StateMgr::scene(int e, int s) const {
    return episode(e).at("scenes").at(std::size_t(s - 1));
}
Json& StateMgr::step(int e, int s, int q, int k) {
    return scene(e, s)["questions"].at(std::size_t(q - 1))["steps"].at(std::size_t(k - 1));
}
const Json& StateMgr::step(int e, int s, int q, int k) const {
    return scene(e, s).at("questions").at(std::size_t(q - 1)).at("steps").at(std::size_t(k - 1));
}

// ---- lifecycle -----------------------------------------------------------------

void StateMgr::reset() {
    mPath.clear();
    *mTree = Json();
    mHasTree = false;
}

void StateMgr::moveAside(const std::string& file) {
    // Tries ".corrupt", then ".corrupt.2", ".corrupt.3" and so on until a name is free, so a file
    // kept earlier is not overwritten.
    std::string target = file + ".corrupt";
    for (int n = 2; std::filesystem::exists(target); ++n)
        target = file + ".corrupt." + std::to_string(n);
    if (engine::renameDurably(file, target))
        log::state("kept the unreadable file as " + util::quoted(target));
}

std::optional<Json> loadGameStateFile(const std::string& file, std::string& error) {
    std::optional<Json> loaded =
        safe::doFileWithErrCallback([&](const std::string& message) { error = message; }, file);
    // Only a current tree is checked for form. An out-of-date one is returned unchecked, so
    // loadGameState can discard it without tryFile treating it as unreadable and moving it aside.
    if (loaded && !gameStateOutOfDate(*loaded)) {
        if (std::optional<std::string> form = checkGameState(*loaded)) {
            error = file + ": " + *form;
            loaded.reset();
        }
    }
    return loaded;
}

std::optional<Json> StateMgr::tryFile(const std::string& file) {
    std::string message;
    std::optional<Json> loaded = loadGameStateFile(file, message);
    if (!loaded) {
        log::state("error loading game state: " + message);
        moveAside(file);
    }
    return loaded;
}

std::optional<Json> StateMgr::loadGameState() {
    std::optional<Json> tree;
    if (std::filesystem::exists(mPath)) tree = tryFile(mPath);
    // The backup is used when the main file is absent or unreadable, not when it is merely out of
    // date. By then tryFile has tried to move an unreadable main file aside, so that its content
    // is kept.
    if (!tree && std::filesystem::exists(getBackupPath())) {
        log::state("restoring game state from backup");
        tree = tryFile(getBackupPath());
        // The main file is recreated from the backup (the closing save of init
        // writes both again).
        if (tree) engine::writeFileDurably(mPath, engine::readFile(getBackupPath()));
    }
    if (!tree) return std::nullopt;
    log::state("found saved game state");
    // An old tree is dropped as a whole and not converted; returning nothing makes adoptTree start
    // a new game.
    if (gameStateOutOfDate(*tree)) {
        log::state("game state is out of date");
        return std::nullopt;
    }
    return tree;
}

void StateMgr::completeEpisodes() {
    for (std::size_t i = 0; i < episodeMgr.size(); ++i) {
        // Stops at the first episode without a data file; later ones are not looked at even if
        // their files exist.
        if (!std::filesystem::exists(episodeMgr[i].data)) break;
        affirmEpisodeState(*mTree, int(i) + 1, loadEpisodeData(episodeMgr[i].data));
    }
}

Json StateMgr::newGameState() {
    log::state("creating new game state");
    return {{"version", kGameStateVersion},
            {"soundOn", true},
            {"udidSent", false},
            {"haveRatedApp", false},
            {"popUpImpBeforeReview", 0},
            {"showSkipButton", Json::object()},
            {"episodes", Json::array()}};
}

// Fills in fields that older trees lack. Each field is written only when missing or below the
// wanted version, so a second run changes nothing. Past star ratings come from the original
// bounds, so that players keep what they had earned.
void StateMgr::migrate() {
    Json& episodes = (*mTree)["episodes"];
    for (std::size_t e = 0; e < episodes.size(); ++e) {
        Json& scenes = episodes[e]["scenes"];
        for (std::size_t s = 0; s < scenes.size(); ++s)
            if (!scenes[s].contains("bestStarRating"))
                scenes[s]["bestStarRating"] =
                    getEpisodeSceneStarRatingOriginal(int(e) + 1, int(s) + 1);
    }
    // Clears the rated flag once when kRatedAppVersion rises; storing the new version keeps the
    // next start from clearing it again. A tree without the field reads as version 0.
    if (number(*mTree, "haveRatedAppVersion") < kRatedAppVersion) {
        (*mTree)["haveRatedApp"] = false;
        (*mTree)["haveRatedAppVersion"] = kRatedAppVersion;
    }
    // A passed episode without a best time gets the sum of its scenes' best times, or 0 when one
    // of those is missing.
    for (std::size_t e = 0; e < episodes.size(); ++e)
        if (!episodes[e].contains("bestTime"))
            episodes[e]["bestTime"] =
                flag(episodes[e], "passed")
                    ? getEpisodeCumilativeSceneBestTime(int(e) + 1).value_or(0)
                    : 0.0;
    if (!mTree->contains("haveRatedApp")) (*mTree)["haveRatedApp"] = false;
    if (!mTree->contains("popUpImpBeforeReview")) (*mTree)["popUpImpBeforeReview"] = 0;
    if (!mTree->contains("showSkipButton")) (*mTree)["showSkipButton"] = Json::object();
}

void StateMgr::adoptTree(std::optional<Json> loaded) {
    mHasTree = true;
    *mTree = loaded ? std::move(*loaded) : newGameState();
    // Records are completed before migrating, so that scenes and episodes added here already carry
    // zero ratings and times, which migrate leaves alone.
    completeEpisodes();
    migrate();
}

void StateMgr::init(Context&) {
    const std::string& folder = engine::device().documentsDir;
    // Without a documents folder the file name is used alone, relative to the working directory.
    mPath = folder.empty() ? kFileName : folder + "/" + kFileName;
    adoptTree(loadGameState());
    save();
}

bool StateMgr::save() {
    // A save before start-up or after a reset does nothing, so the player's files are not replaced
    // by an empty tree.
    if (!mHasTree) return false;
    std::string text;
    try {
        // The text is built in full before a file is touched, so a failing dump leaves both files
        // as they were.
        text = mTree->dump(1, '\t') + "\n";
    } catch (const std::exception& e) { // text that is not UTF-8
        log::state("save to " + util::quoted(mPath) + " failed. restoring backup.");
        log::state(e.what());
        return false;
    }
    std::string error;
    // The main file is written first, and the backup only if that succeeds, so a failed main write
    // leaves the backup's previous save in place. True means that both were written.
    if (engine::writeFileDurably(mPath, text, &error) &&
        engine::writeFileDurably(getBackupPath(), text, &error))
        return true;
    // The file that failed was never replaced: it still holds the previous save.
    log::state("save to " + util::quoted(mPath) + " failed. restoring backup.");
    log::state(error);
    return false;
}

// ---- question steps ----------------------------------------------------------------

void StateMgr::passEpisodeSceneQuestion(int e, int s, int q, int k) {
    Json& record = step(e, s, q, k);
    // Must look at the counters before adding the pass, which would itself make the total 1. An
    // earlier pass or fail leaves the flag as it is.
    if (number(record, "totalPasses") == 0 && number(record, "totalFails") == 0)
        record["passedFirstTime"] = true;
    add(record, "totalPasses", 1);
}
void StateMgr::failEpisodeSceneQuestion(int e, int s, int q, int k) {
    add(step(e, s, q, k), "totalFails", 1);
}
void StateMgr::addEpisodeSceneQuestionTimeSpent(int e, int s, int q, int k, double seconds) {
    add(step(e, s, q, k), "totalTimeSpent", seconds);
}
double StateMgr::getEpisodeSceneQuestionTotalPasses(int e, int s, int q, int k) const {
    return number(step(e, s, q, k), "totalPasses");
}
double StateMgr::getEpisodeSceneQuestionTotalFails(int e, int s, int q, int k) const {
    return number(step(e, s, q, k), "totalFails");
}
double StateMgr::getEpisodeSceneQuestionTotalTries(int e, int s, int q, int k) const {
    return getEpisodeSceneQuestionTotalPasses(e, s, q, k) +
           getEpisodeSceneQuestionTotalFails(e, s, q, k);
}

// ---- scenes -----------------------------------------------------------------------

void StateMgr::startPlayingEpisodeScene(int e, int s) {
    Json& record = scene(e, s);
    // The date is that of the first start; playing again does not move it.
    if (!record.contains("startDate")) record["startDate"] = engine::calendarSeconds();
}
void StateMgr::passEpisodeScene(int e, int s) {
    add(scene(e, s), "totalPasses", 1);
}
double StateMgr::getEpisodeSceneTotalPasses(int e, int s) const {
    return number(scene(e, s), "totalPasses");
}
double StateMgr::getEpisodeSceneBestTime(int e, int s) const {
    return number(scene(e, s), "bestTime");
}
// Stores the time without comparing it with the old one, so the caller decides whether it is a new
// best.
void StateMgr::setEpisodeSceneBestTime(int e, int s, double seconds) {
    scene(e, s)["bestTime"] = seconds;
}
std::string StateMgr::getEpisodeSceneBestTimeText(int e, int s) const {
    double best = getEpisodeSceneBestTime(e, s);
    return best > 0 ? formattedTime(best) + " sec" : "---";
}
void StateMgr::unlockEpisodeScene(int e, int s) {
    scene(e, s)["locked"] = false;
}
bool StateMgr::getEpisodeSceneLocked(int e, int s) const {
    return flag(scene(e, s), "locked");
}

double StateMgr::sceneTimeSpent(const Json& record) const {
    double total = 0;
    // Sums over all steps of all questions, passing over a question that has no step list.
    for (const Json& question : record.at("questions"))
        if (question.contains("steps"))
            for (const Json& step : question.at("steps"))
                total += number(step, "totalTimeSpent");
    return total;
}

std::optional<std::string> StateMgr::getEpisodeSceneTotalTimeSpentText(int e, int s) const {
    // The time is reported only until the scene is first passed; after that the caller gets
    // nothing to show.
    if (getEpisodeSceneTotalPasses(e, s) > 0) return std::nullopt;
    return getCoarseTimeText(sceneTimeSpent(scene(e, s)));
}
std::optional<std::string> StateMgr::getEpisodeSceneCalendarTimeText(int e, int s) const {
    if (getEpisodeSceneTotalPasses(e, s) > 0) return std::nullopt;
    // Relies on startPlayingEpisodeScene having stored the date; without one the start reads as 0.
    double start = number(scene(e, s), "startDate");
    return getCoarseTimeText(double(engine::calendarSeconds()) - start);
}

// Also writes: when the best time now earns more stars than the stored rating, the stored rating
// is raised, so it never falls here. The rise reaches the disk with the next save. An unpassed
// scene adds nothing.
int StateMgr::getEpisodeSceneStarRating(int e, int s) {
    Json& record = scene(e, s);
    int rating =
        number(record, "totalPasses") > 0 ? starRating(e, s, number(record, "bestTime"), false) : 0;
    if (rating > number(record, "bestStarRating")) record["bestStarRating"] = rating;
    return int(number(record, "bestStarRating"));
}
int StateMgr::getEpisodeSceneStarRatingOriginal(int e, int s) const {
    const Json& record = scene(e, s);
    if (number(record, "totalPasses") <= 0) return 0;
    return starRating(e, s, number(record, "bestTime"), true);
}

// ---- episodes -----------------------------------------------------------------------

void StateMgr::startPlayingEpisode(int e) {
    Json& record = episode(e);
    if (!record.contains("startDate")) record["startDate"] = engine::calendarSeconds();
}
// Returns false just once, in the call that marks the episode passed. With 5 scenes, cursor 3
// gives true, the first call at cursor 5 gives false, and a repeat gives true.
bool StateMgr::affirmPassEpisode(int e, int sceneCursor, int sceneCount) {
    if (sceneCursor != sceneCount || flag(episode(e), "passed")) return true;
    episode(e)["passed"] = true;
    return false;
}
double StateMgr::getEpisodeBestTime(int e) const {
    return number(episode(e), "bestTime");
}
void StateMgr::setEpisodeBestTime(int e, double seconds) {
    episode(e)["bestTime"] = seconds;
}
std::string StateMgr::getEpisodeBestTimeText(int e) const {
    double best = getEpisodeBestTime(e);
    return best != 0 ? formattedTime(best) + " sec" : "---";
}
std::optional<double> StateMgr::getEpisodeCumilativeSceneBestTime(int e) const {
    double total = 0;
    for (const Json& record : episode(e).at("scenes")) {
        double best = number(record, "bestTime");
        // One scene without a time voids the whole sum: 20, 0 and 30 give nothing, not 50. An
        // episode with no scenes gives 0.
        if (best == 0) return std::nullopt;
        total += best;
    }
    return total;
}
int StateMgr::getEpisodeTotalScenes(int e) const {
    return int(episode(e).at("scenes").size());
}
int StateMgr::getEpisodeTotalScenesPassed(int e) const {
    int passed = 0;
    for (const Json& record : episode(e).at("scenes"))
        passed += number(record, "totalPasses") > 0;
    return passed;
}
double StateMgr::getEpisodeProgress(int e) const {
    int total = getEpisodeTotalScenes(e);
    // A share from 0 to 1, such as 0.4 for 2 of 5 scenes; an episode without scenes gives 0 and
    // avoids the division.
    return total ? double(getEpisodeTotalScenesPassed(e)) / total : 0;
}
std::optional<std::string> StateMgr::getEpisodeGrade(int e) const {
    // Indexed by the number of scenes passed: 0 gives "F", 3 gives "C+" and 5 gives "A". More than
    // 5 has no grade.
    static const char* const kGrades[] = {"F", "D", "C", "C+", "B", "A"};
    int passed = getEpisodeTotalScenesPassed(e);
    if (passed < 0 || passed > 5) return std::nullopt;
    return kGrades[passed];
}
int StateMgr::getEpisodeStarCount(int e) {
    int stars = 0;
    // Stops at scene 5, the last one with star bounds, or sooner in a shorter episode. Each call
    // may raise a stored rating, so this count is not const either.
    for (int s = 1; s <= 5 && s <= getEpisodeTotalScenes(e); ++s)
        stars += getEpisodeSceneStarRating(e, s);
    return stars;
}
std::optional<std::string> StateMgr::getEpisodeTotalTimeSpentText(int e) const {
    if (flag(episode(e), "passed")) return std::nullopt;
    double total = 0;
    for (const Json& record : episode(e).at("scenes"))
        total += sceneTimeSpent(record);
    return getCoarseTimeText(total);
}
std::optional<std::string> StateMgr::getEpisodeCalendarTimeText(int e) const {
    if (flag(episode(e), "passed")) return std::nullopt;
    return getCoarseTimeText(double(engine::calendarSeconds()) - number(episode(e), "startDate"));
}

// ---- flags ---------------------------------------------------------------------------

bool StateMgr::getSoundOn() const {
    // Sound counts as on when the setting is missing, which also covers a call before the tree is
    // loaded.
    return flag(*mTree, "soundOn", true);
}
void StateMgr::toggleSoundOn() {
    (*mTree)["soundOn"] = !getSoundOn();
}
bool StateMgr::getHaveRatedApp() const {
    return flag(*mTree, "haveRatedApp");
}
void StateMgr::setHaveRatedApp(bool value) {
    (*mTree)["haveRatedApp"] = value;
}
double StateMgr::getPopUpImpBeforeReview() const {
    return number(*mTree, "popUpImpBeforeReview");
}
void StateMgr::setPopUpImpBeforeReview(double count) {
    (*mTree)["popUpImpBeforeReview"] = count;
}
// Nothing means that no choice was stored for this id, which callers can tell apart from a stored
// false.
std::optional<bool> StateMgr::getShowSkipButton(const std::string& skipId) const {
    auto table = mTree->find("showSkipButton");
    if (table == mTree->end() || !table->is_object()) return std::nullopt;
    auto found = table->find(skipId);
    if (found == table->end() || !found->is_boolean()) return std::nullopt;
    return found->get<bool>();
}
void StateMgr::setShowSkipButton(const std::string& skipId, bool value) {
    (*mTree)["showSkipButton"][skipId] = value;
}
bool StateMgr::getUdidSent() const {
    return flag(*mTree, "udidSent");
}
void StateMgr::setUdidSent(bool value) {
    (*mTree)["udidSent"] = value;
}

// Registers no factory: the state is the one global stateMgr, ready for use after its init.
NIMBO_MODULE("objects.stateMgr") {}

} // namespace nimbo
