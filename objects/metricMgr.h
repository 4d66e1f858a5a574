#pragma once
// The metrics recorder: names every analytics event and builds its data, and
// is where a question's result enters the progress store. Each question
// report adds the time spent and the pass or fail to the current step,
// saves, and only then sends "play_" + label.
#include "common/libs/config.h"

#include <optional>
#include <source_location>
#include <string>

namespace nimbo {

// "ep" + e + "_sc" + s + "_q" + q, and "-" + k when a step is given.
std::string getLabel(int e, int s, int q, std::optional<int> k = std::nullopt);
// The 64-unit touch cell of a window point as "column,row"; "nil" stands for
// a missing coordinate.
std::string getTouchCell(std::optional<double> x, std::optional<double> y);
// The score rounded down to a multiple of the step.
double getRoundedScore(double score, double step);

class MetricMgr {
  public:
    // Chooses the credentials, installs the desktop stub or loads the device
    // client, and hooks the session events on devices. First of all managers.
    void init();

    void launch();
    void launchAmazon();
    std::string getLabel(int e, int s, int q, std::optional<int> k = std::nullopt) const {
        return nimbo::getLabel(e, s, q, k);
    }
    void resetQuestionStep();
    void nextQuestionStep();

    // Question reports. Those with coordinates warn when one is missing.
    void passQuestion(const std::string& label, std::optional<double> x, std::optional<double> y,
                      std::source_location where = std::source_location::current());
    void failQuestion(const std::string& label, std::optional<double> x, std::optional<double> y,
                      std::source_location where = std::source_location::current());
    void passQuestionNoCoord(const std::string& label);
    void failQuestionNoCoord(const std::string& label);

    void playScene(int e, int s, bool alsoDoEpisode);
    void passScene(int e, int s, int startSceneIndex, double score);
    void passEpisode(int e, int startSceneIndex);
    void episodeBestTime(int e, double score);
    void episodeHighScore(int e, double score);
    void startOver(int e, int s, int continues);
    void fail(int e);
    void skip(const std::string& label);
    void impressionReviewPopUp();
    void clickReviewPopUp(bool clickedYes);
    void clickSoundToggle();
    void clickFacebook();
    void clickBuyNqz1();
    void send();
    void errDoFile();
    void errLoadFile();
    void errRequire();
    void impressionMainMenuTitle();
    void impressionMainMenuMore();
    void impressionMainMenuEpisode(int e);
    void impressionSceneSelectEpisode(int e);

    // The session hooks (platform callbacks on devices; tests).
    void sessionStart(bool resumed);
    void sessionEnd();

  private:
    void event(const std::string& name); // with no data
    void event(const std::string& name, const Json& data);
    void endQuestion(bool pass, const std::string& label, std::optional<double> x,
                     std::optional<double> y);
    void warnNoCoord(const char* operation, const std::string& label,
                     const std::source_location& where);

    std::string mApiKey, mApiSecret;
};

extern MetricMgr metricMgr;

} // namespace nimbo
