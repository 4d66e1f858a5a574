#pragma once
// The episode navigation's events and the question scene protocol.
//
// A question scene script is loaded by the episode flow into the scene
// context under the name "scene", with no arguments. At load it builds its
// objects on layers it pushes onto its scene, sets the fields "EVENT_PASS"
// (1) and "EVENT_FAIL" (2) on its scene (setQuestionEvents does both), and
// sets `run`. Its run takes no arguments, switches touches on, starts its own
// state machines and threads, waits with waitEvent for the first event of
// any value, stops what it started and returns that event. Before raising
// EVENT_PASS or EVENT_FAIL it reports the step to metricMgr. The flow may set
// EVENT_ABORT (-1) on the running question (the Android "Exit Section?");
// run then returns it like its own.

namespace nimbo {

class NavState;

namespace navEpisode {

// Events of the episode navigation.
inline constexpr int EVENT_GOTO_MAIN_MENU = 1;    // the run has ended
inline constexpr int EVENT_GOTO_NEXT_EPISODE = 2; // defined; never raised

} // namespace navEpisode

// Events of a question scene.
inline constexpr int EVENT_PASS = 1;
inline constexpr int EVENT_FAIL = 2;
inline constexpr int EVENT_ABORT = -1; // set by the flow on the running question

// Sets "EVENT_PASS" and "EVENT_FAIL" on a question's scene.
void setQuestionEvents(NavState& scene);

} // namespace nimbo
