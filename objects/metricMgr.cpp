/*
 * Turns game happenings into named analytics events and, for question results, updates the
 * progress store on the way. Everything sent passes through one event overload, which hands it to
 * the client, if there is one. init has to come before the first session start, because it reads
 * the credentials that sessionStart gives to the client. A question's place in the game comes from
 * the shared globals, while the label passed in only names the event.
 */
#include "objects/metricMgr.h"

#include "common/libs/apsalar.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"
#include "common/objects/androidMgr.h"
#include "common/platform/environment.h"
#include "engine/device.h"
#include "engine/input.h"
#include "objects/globals.h"
#include "objects/stateMgr.h"
#include "objects/timer.h"

#include <cmath>

namespace nimbo {

MetricMgr metricMgr;

namespace {
// The cast drops the fraction, so 3.0 becomes "3"; std::to_string on the double itself would give
// "3.000000".
std::string index(double n) {
    return std::to_string(static_cast<long long>(n));
}
} // namespace

// For example, (1, 2, 3) gives "ep1_sc2_q3", and a step of 4 makes it "ep1_sc2_q3-4".
std::string getLabel(int e, int s, int q, std::optional<int> k) {
    std::string label = "ep" + index(e) + "_sc" + index(s) + "_q" + index(q);
    if (k) label += "-" + index(*k);
    return label;
}

std::string getTouchCell(std::optional<double> x, std::optional<double> y) {
    auto cell = [](std::optional<double> v) {
        // Cells count from 1: 0 up to just under 64 is cell 1, and 64 is cell 2. floor keeps the
        // cells even below zero, so -1 gives cell 0 instead of joining cell 1.
        return v ? index(std::floor(*v / 64) + 1) : std::string("nil");
    };
    return cell(x) + "," + cell(y);
}

// A score of 47 with step 5 leaves a remainder of 2 and gives 45. The step must not be 0, since
// fmod would then yield NaN.
double getRoundedScore(double score, double step) {
    return score - std::fmod(score, step);
}

void MetricMgr::event(const std::string& name) {
    event(name, Json());
}

// With no client the event is dropped without a message, so callers need no check of their own.
void MetricMgr::event(const std::string& name, const Json& data) {
    if (apsalarClient) apsalarClient->event(name, data);
}

void MetricMgr::init() {
    mApiKey = configString(RELEASE ? "APSALAR_API_KEY_RELEASE" : "APSALAR_API_KEY_DEV");
    mApiSecret = configString(RELEASE ? "APSALAR_API_SECRET_RELEASE" : "APSALAR_API_SECRET_DEV");
    if (ENABLE_APSALAR) {
        log::apsalar("apsalar is enabled on this platform");
        safe::require("common.libs.apsalar");
        // Read only after the module load above; the client, and its queue too, may still be null
        // here.
        std::shared_ptr<apsalar::Queue> queue = apsalarClient ? apsalarClient->getQueue() : nullptr;
        // These callbacks do nothing but log, and a release build goes without them.
        if (queue && !RELEASE) {
            queue->setFailureCallback(
                [](const Json& record, const Json& result, std::optional<long> code) {
                    log::apsalar("send failure!");
                    if (code) log::apsalar("result code=" + std::to_string(*code));
                    log::apsalar("result string=" +
                                 (result.is_string() ? result.get<std::string>() : result.dump()));
                    log::apsalar("record table:");
                    if (log::apsalarOpen()) util::printTable(record);
                });
            queue->setFinishCallback([] { log::apsalar("send finished!"); });
            queue->setProgressCallback([](const Json& record) {
                log::apsalar("send progress!");
                log::apsalar("sent record table:");
                if (log::apsalarOpen()) util::printTable(record);
            });
        }
    } else {
        log::apsalar("apsalar is disabled on this platform");
    }
    if (DEVICE) {
        if (IOS) {
            engine::AppLifecycle& life = engine::Input::instance().lifecycle();
            // The listeners call the global metricMgr, not the object that init was called on.
            life.addStartListener([](bool resumed) { metricMgr.sessionStart(resumed); });
            life.addEndListener([] { metricMgr.sessionEnd(); });
        } else if (androidMgr) {
            androidMgr->addListener(AndroidMgr::EVENT_START_SESSION,
                                    [](bool resumed) { metricMgr.sessionStart(resumed); });
            androidMgr->addListener(AndroidMgr::EVENT_END_SESSION,
                                    [](bool) { metricMgr.sessionEnd(); });
        }
    } else {
        log::apsalar("apsalar is in test mode");
        // Set last, so away from a device the stub replaces any client present until now. No
        // session listener is registered on this path.
        apsalarClient = apsalar::newDesktopStub();
    }
}

// A resumed session neither starts the client again nor counts as another launch.
void MetricMgr::sessionStart(bool resumed) {
    if (resumed) {
        print("resume session");
        return;
    }
    // The client starts before launch() because the launch events go through it.
    if (ENABLE_APSALAR && apsalarClient) apsalarClient->start(mApiKey, mApiSecret);
    launch();
    if (AMAZON) launchAmazon();
}

void MetricMgr::sessionEnd() {
    if (ENABLE_APSALAR) event("end_session");
}

void MetricMgr::launch() {
    event("launch");
    // The version is part of the event's name: an appVersion of "1.2" sends "launch_v1.2".
    event("launch_v" + engine::device().appVersion);
}
void MetricMgr::launchAmazon() {
    event("launch_amazon");
}

// Steps count from 1, and endQuestion refuses to report on a step below that.
void MetricMgr::resetQuestionStep() {
    if (globals) globals->curStepIndex = 1;
}
void MetricMgr::nextQuestionStep() {
    if (globals) globals->curStepIndex += 1;
}

// Shared end of the four question reports. The store is updated and saved before the event's data
// is built, because the data is read back from the store's totals.
void MetricMgr::endQuestion(bool pass, const std::string& label, std::optional<double> x,
                            std::optional<double> y) {
    // Without a timer or a full position, all counted from 1, there is nothing to file the result
    // under. The report then leaves the store untouched and sends no event.
    if (!globals || !globals->timer || globals->curEpisodeIndex < 1 || globals->curSceneIndex < 1 ||
        globals->curQuestionIndex < 1 || globals->curStepIndex < 1) {
        print("metricMgr: no episode run: report of " + util::quoted(label) + " skipped");
        return;
    }
    const int e = globals->curEpisodeIndex, s = globals->curSceneIndex;
    const int q = globals->curQuestionIndex, k = globals->curStepIndex;
    double spent = globals->timer->getTime() - globals->curQuestionStartTime;
    // An answer given at the same timer reading as the question's start is stored as
    // util::epsilon, so the store is not handed a time of exactly 0.
    if (spent == 0) spent = util::epsilon;
    stateMgr.addEpisodeSceneQuestionTimeSpent(e, s, q, k, spent);
    if (pass)
        stateMgr.passEpisodeSceneQuestion(e, s, q, k);
    else
        stateMgr.failEpisodeSceneQuestion(e, s, q, k);
    stateMgr.save();

    Json data = {{"result", pass ? 1 : 0}};
    // The total is read after the store was updated, so 1 means that this report is the first try.
    // Later tries leave the key out.
    if (stateMgr.getEpisodeSceneQuestionTotalTries(e, s, q, k) == 1)
        data["first_result"] = data["result"];
    // The key tells passes from fails; a report without coordinates carries "nil,nil".
    data[pass ? "pass_coord" : "fail_coord"] = getTouchCell(x, y);
    // Sent with the first pass only: two fails followed by a pass give 2, and further passes omit
    // it.
    if (pass && stateMgr.getEpisodeSceneQuestionTotalPasses(e, s, q, k) == 1)
        data["fails_before_pass"] = stateMgr.getEpisodeSceneQuestionTotalFails(e, s, q, k);
    event("play_" + label, data);
}

// This only prints. The caller goes on to record and send the result, with "nil" for the missing
// coordinate.
void MetricMgr::warnNoCoord(const char* operation, const std::string& label,
                            const std::source_location& where) {
    print();
    print(util::heavyBar);
    print("METRICS WARNING:");
    print(std::string(operation) + " called with nil x or y");
    print("label = " + util::quoted(label));
    print("stack traceback:");
    print(std::string("\t") + where.file_name() + ":" + std::to_string(where.line()) + ": in " +
          where.function_name());
    print(util::heavyBar);
    print();
}

// `where` is a default argument, so it is evaluated at the call site and the warning points to the
// caller of this method.
void MetricMgr::passQuestion(const std::string& label, std::optional<double> x,
                             std::optional<double> y, std::source_location where) {
    if (!x || !y) warnNoCoord("passQuestion", label, where);
    endQuestion(true, label, x, y);
}
void MetricMgr::failQuestion(const std::string& label, std::optional<double> x,
                             std::optional<double> y, std::source_location where) {
    if (!x || !y) warnNoCoord("failQuestion", label, where);
    endQuestion(false, label, x, y);
}
// Meant for results that have no touch point, hence no warning.
void MetricMgr::passQuestionNoCoord(const std::string& label) {
    endQuestion(true, label, std::nullopt, std::nullopt);
}
void MetricMgr::failQuestionNoCoord(const std::string& label) {
    endQuestion(false, label, std::nullopt, std::nullopt);
}

// The episode event goes out only with scene 1: starting at scene 3 sends just the scene's event,
// even with the flag set.
void MetricMgr::playScene(int e, int s, bool alsoDoEpisode) {
    if (alsoDoEpisode && s == 1) event("play_ep" + index(e));
    event("play_ep" + index(e) + "_sc" + index(s));
}

// The pass must already be in the store when this is called, or the first one is not marked with
// first_time. A score of 47 is sent as 45.
void MetricMgr::passScene(int e, int s, int startSceneIndex, double score) {
    double passes = stateMgr.getEpisodeSceneTotalPasses(e, s);
    Json data = {{"start_sc", startSceneIndex},
                 {"score", getRoundedScore(score, 5)},
                 {"total_passes", passes}};
    // Times for which the store has no text are left out of the data.
    if (auto text = stateMgr.getEpisodeSceneTotalTimeSpentText(e, s)) data["play_time"] = *text;
    if (auto text = stateMgr.getEpisodeSceneCalendarTimeText(e, s)) data["cal_time"] = *text;
    if (passes == 1) data["first_time"] = 1;
    event("pass_ep" + index(e) + "_sc" + index(s), data);
}

void MetricMgr::passEpisode(int e, int startSceneIndex) {
    Json data = {{"start_sc", startSceneIndex}};
    if (auto text = stateMgr.getEpisodeTotalTimeSpentText(e)) data["play_time"] = *text;
    if (auto text = stateMgr.getEpisodeCalendarTimeText(e)) data["cal_time"] = *text;
    event("pass_ep" + index(e), data);
}

// Scores here go in steps of 10, coarser than a scene's 5: 47 is sent as 40.
void MetricMgr::episodeBestTime(int e, double score) {
    event("best_time_ep" + index(e), {{"score", getRoundedScore(score, 10)}});
}
void MetricMgr::episodeHighScore(int e, double score) {
    event("high_score_ep" + index(e), {{"score", getRoundedScore(score, 10)}});
}
void MetricMgr::startOver(int e, int s, int continues) {
    event("start_over_ep" + index(e), {{"sc", s}, {"continues", continues}});
}
void MetricMgr::fail(int e) {
    event("fail", {{"ep", e}});
}
void MetricMgr::skip(const std::string& label) {
    event("skip", {{"label", label}});
}
void MetricMgr::impressionReviewPopUp() {
    event("imp_review_popup");
}
// The store counts the refusals since the last yes. After two refusals a yes sends
// imp_before_review 2 and sets the count back to 0.
void MetricMgr::clickReviewPopUp(bool clickedYes) {
    double count = stateMgr.getPopUpImpBeforeReview();
    if (clickedYes) {
        event("clk_review_popup", {{"result", 1}, {"imp_before_review", count}});
        stateMgr.setPopUpImpBeforeReview(0);
    } else {
        event("clk_review_popup", {{"result", 0}});
        stateMgr.setPopUpImpBeforeReview(count + 1);
    }
}
// Reports the setting as it stands at the call, so calling before or after the change decides
// which state is sent.
void MetricMgr::clickSoundToggle() {
    event("clk_sound", {{"value", stateMgr.getSoundOn() ? 1 : 0}});
}
void MetricMgr::clickFacebook() {
    event("clk_facebook");
}
void MetricMgr::clickBuyNqz1() {
    event("clk_appstore_nqz1");
}
// Does nothing while there is no client or the client has no queue.
void MetricMgr::send() {
    if (!apsalarClient) return;
    if (std::shared_ptr<apsalar::Queue> queue = apsalarClient->getQueue()) queue->send();
}
void MetricMgr::errDoFile() {
    event("err_dofile");
}
void MetricMgr::errLoadFile() {
    event("err_loadfile");
}
void MetricMgr::errRequire() {
    event("err_require");
}
void MetricMgr::impressionMainMenuTitle() {
    event("imp_mm_title");
}
void MetricMgr::impressionMainMenuMore() {
    event("imp_mm_more");
}
void MetricMgr::impressionMainMenuEpisode(int e) {
    event("imp_mm_ep" + index(e));
}
void MetricMgr::impressionSceneSelectEpisode(int e) {
    event("imp_ss_ep" + index(e));
}

// The safe library reaches the metrics through these callbacks. They are set when the module
// loads, which is before init, and an event raised while there is no client is dropped.
NIMBO_MODULE("objects.metricMgr") {
    safe::setDoFileMetricFunc([] { metricMgr.errDoFile(); });
    safe::setLoadFileMetricFunc([] { metricMgr.errLoadFile(); });
    safe::setRequireMetricFunc([] { metricMgr.errRequire(); });
}

} // namespace nimbo
