#pragma once
// The progress store: one state tree of the player's settings and progress
// (per episode, scene, question step), kept in memory for the whole run and
// written whole to `gamestate.json`, with `gamestate.json.bak` beside it, at
// fixed points of play. No setter saves: a change reaches the file at the
// next `save`. Indices e, s, q, k are 1-based episode, scene, question (slot)
// and step indices naming existing records.
//
// Saving writes the main file and then the backup, each through a temporary
// file that is fsynced and renamed over it, so at every moment one of the two
// holds the last or the previous complete save; at rest both hold the same
// text. Loading accepts a file only after checking its form; a broken file is
// moved aside as "<name>.corrupt" and never written over.
#include "common/libs/config.h"
#include "objects/episodeMgr.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace nimbo {

class Context;

// The current form of the tree and the review-prompt generation.
inline constexpr double kGameStateVersion = 2.4;
inline constexpr double kRatedAppVersion = 3;

// The form error of a loaded tree (a message naming the record), or nothing
// when every record the store reads has the right type. Only for trees whose
// version is current.
std::optional<std::string> checkGameState(const Json& tree);
// Whether a loaded document is out of date: not a table, or its `version`
// (a number or a numeric text) missing or below 2.4.
bool gameStateOutOfDate(const Json& tree);
// Reads a progress file with the guarded loader (its retries and metric
// hook) and checks its form: the document, or nothing with the error set. An
// out-of-date document is returned unchecked (the caller replaces it).
std::optional<Json> loadGameStateFile(const std::string& file, std::string& error);
// Adds the records the episode's data asks for and converts one-step
// question records; never overwrites a value (e is 1-based).
void affirmEpisodeState(Json& tree, int e, const EpisodeData& data);

// Coarse text of a number of seconds: weeks, days or hours when above 0,
// else minutes, as the count and "w", "d", "h" or "m" ("3d", "0m").
std::string getCoarseTimeText(double seconds);
// Star rating of a best time by the current or the older bounds: 3 at or
// below the first bound, 1 at or above the second, 2 between; 0 where an
// episode or scene has no bounds.
int starRating(int e, int s, double bestTime, bool original);

class StateMgr {
  public:
    StateMgr();
    ~StateMgr();
    // Builds the paths (the documents folder, or the working folder), loads,
    // checks and completes the tree or makes a new one, applies the
    // migrations and saves. The context is the one that owns what lives for
    // the run. Raises only when an episode data file that exists is broken.
    void init(Context& context);
    // Takes a loaded tree (or makes a new one when given nothing), completes
    // its records from the episode data and applies the migrations, without
    // touching any file (init does this between loading and saving).
    void adoptTree(std::optional<Json> loaded);
    // Writes the whole tree to the file and the backup. Never raises: a
    // failed write logs 'save to "PATH" failed. restoring backup.', keeps
    // the tree in memory and returns false.
    bool save();

    // The paths in use (after init).
    const std::string& getPath() const { return mPath; }
    std::string getBackupPath() const { return mPath + ".bak"; }
    // The tree (after init).
    const Json& tree() const { return *mTree; }
    bool initialised() const { return mHasTree; }
    // Forgets the tree and paths (tests).
    void reset();

    // Question steps.
    void passEpisodeSceneQuestion(int e, int s, int q, int k);
    void failEpisodeSceneQuestion(int e, int s, int q, int k);
    void addEpisodeSceneQuestionTimeSpent(int e, int s, int q, int k, double seconds);
    double getEpisodeSceneQuestionTotalPasses(int e, int s, int q, int k) const;
    double getEpisodeSceneQuestionTotalFails(int e, int s, int q, int k) const;
    double getEpisodeSceneQuestionTotalTries(int e, int s, int q, int k) const;

    // Scenes.
    void startPlayingEpisodeScene(int e, int s);
    void passEpisodeScene(int e, int s);
    double getEpisodeSceneTotalPasses(int e, int s) const;
    double getEpisodeSceneBestTime(int e, int s) const;
    void setEpisodeSceneBestTime(int e, int s, double seconds);
    // formattedTime + " sec" when there is a best time, else "---".
    std::string getEpisodeSceneBestTimeText(int e, int s) const;
    void unlockEpisodeScene(int e, int s);
    bool getEpisodeSceneLocked(int e, int s) const;
    // Nothing once the scene has a pass; else the coarse text of its time
    // spent (every step of every question) or of the calendar time since its
    // first start.
    std::optional<std::string> getEpisodeSceneTotalTimeSpentText(int e, int s) const;
    std::optional<std::string> getEpisodeSceneCalendarTimeText(int e, int s) const;
    // The rating by the current bounds, kept in bestStarRating when higher;
    // returns the stored rating (it never goes down).
    int getEpisodeSceneStarRating(int e, int s);
    // The rating by the older bounds; stores nothing.
    int getEpisodeSceneStarRatingOriginal(int e, int s) const;

    // Episodes.
    void startPlayingEpisode(int e);
    // When sceneCursor equals sceneCount and the episode is not yet passed:
    // marks it passed and returns false (its first completion); else true.
    bool affirmPassEpisode(int e, int sceneCursor, int sceneCount);
    double getEpisodeBestTime(int e) const;
    void setEpisodeBestTime(int e, double seconds);
    std::string getEpisodeBestTimeText(int e) const;
    // Sum of the scenes' best times; nothing while any scene has none.
    std::optional<double> getEpisodeCumilativeSceneBestTime(int e) const;
    int getEpisodeTotalScenes(int e) const;
    int getEpisodeTotalScenesPassed(int e) const;
    double getEpisodeProgress(int e) const;
    // "A" (5 scenes passed), "B", "C+", "C", "D", "F" (0); nothing otherwise.
    std::optional<std::string> getEpisodeGrade(int e) const;
    int getEpisodeStarCount(int e);
    std::optional<std::string> getEpisodeTotalTimeSpentText(int e) const;
    std::optional<std::string> getEpisodeCalendarTimeText(int e) const;

    // Flags.
    bool getSoundOn() const;
    void toggleSoundOn();
    bool getHaveRatedApp() const;
    void setHaveRatedApp(bool value);
    double getPopUpImpBeforeReview() const;
    void setPopUpImpBeforeReview(double count);
    std::optional<bool> getShowSkipButton(const std::string& skipId) const;
    void setShowSkipButton(const std::string& skipId, bool value);
    bool getUdidSent() const;
    void setUdidSent(bool value);

  private:
    std::optional<Json> loadGameState();
    std::optional<Json> tryFile(const std::string& file);
    void moveAside(const std::string& file);
    Json newGameState();
    void completeEpisodes();
    void migrate();

    Json& episode(int e);
    const Json& episode(int e) const;
    Json& scene(int e, int s);
    const Json& scene(int e, int s) const;
    Json& step(int e, int s, int q, int k);
    const Json& step(int e, int s, int q, int k) const;
    double sceneTimeSpent(const Json& scene) const;

    std::string mPath;
    std::unique_ptr<Json> mTree; // never null
    bool mHasTree = false;
};

extern StateMgr stateMgr;

} // namespace nimbo
