// Engine input: the input file's format and errors, the mouse and device
// touch sensors, replayed entries, the level sensor and life-cycle events.
#include "engine/input.h"
#include "engine/calendarClock.h"
#include "engine/inputMouse.h"
#include "engine/loop.h"
#include "engine/options.h"
#include "tests/testSupport.h"

#include <SDL.h>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace inputTest {

using engine::Input;
using engine::InputEntry;
using engine::TouchEvent;
using engine::TouchPhase;

// Flattens a touch to one comparable string, "phase index x,y taps", so a test can check a whole
// sequence with one vector comparison. The int casts drop fractions: x 10.9 would read 10.
std::string describe(const TouchEvent& e) {
    return std::string(engine::touchPhaseName(e.phase)) + " " + std::to_string(e.index) + " " +
           std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + " " +
           std::to_string(e.tapCount);
}

// The braces zero the event, so fields not set here, such as clicks, stay 0. The sensor tests
// still expect a tap count of 1 from these events.
SDL_Event mouseButton(bool down, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMove(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event keyDown(SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // SDL_Event is a union whose members all begin with the type, so this is the same storage as
    // e.type. The level sensor tests pass on the key member alone. Its repeat field stays 0, which
    // makes it a first press.
    e.key.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    return e;
}

// The callback keeps a reference to out, so the vector must stay alive for as long as the sensor
// is given events.
std::vector<std::string> record(engine::TouchSensor& sensor, std::vector<std::string>& out) {
    sensor.setCallback([&out](const TouchEvent& e) { out.push_back(describe(e)); });
    return out;
}

class InputTest : public ::testing::Test {
  protected:
    // Tests hang lambdas that capture their own locals on these two singletons, which outlive each
    // test. Resetting both here is meant to keep such a lambda from being called once its locals
    // are gone.
    void TearDown() override {
        Input::instance().reset();
        engine::Loop::instance().reset();
    }
};

TEST(InputFile, MalformedEntriesNameTheFileAndTheEntry) {
    struct Case {
        const char* json;
        // Searched for as a substring, so a row may give just the part of the message that matters
        // to it.
        const char* expect;
    };
    // Entries are counted from 1: in the second row the list's second element, 5, is reported as
    // "entry 2". The "fingr" row shows that a misspelt optional key is an error and not silently
    // passed over.
    const Case cases[] = {
        {R"({"frame": 1})", "input file \"t.json\": expected a list of inputs, got object"},
        {R"([{"frame": 1, "key": "back"}, 5])",
         "input file \"t.json\", entry 2: expected an object"},
        {R"([{"touch": "down", "x": 1, "y": 2}])", "entry 1: missing \"frame\""},
        {R"([{"frame": -1, "key": "back"}])",
         "entry 1: \"frame\" must be a whole number of at least 0"},
        {R"([{"frame": 1.5, "key": "back"}])", "entry 1: \"frame\" must be a whole number"},
        {R"([{"frame": 1, "touch": "press", "x": 1, "y": 2}])",
         "entry 1: unknown touch phase \"press\" (down, move or up)"},
        {R"([{"frame": 1, "touch": "down", "y": 2}])", "entry 1: missing \"x\""},
        {R"([{"frame": 1, "touch": "down", "x": "1", "y": 2}])", "entry 1: \"x\" must be a number"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 2, "finger": -1}])",
         "\"finger\" must be a whole number of at least 0"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 2, "taps": 0}])",
         "\"taps\" must be a whole number of at least 1"},
        {R"([{"frame": 1, "touch": "down", "x": 1, "y": 2, "fingr": 1}])",
         "entry 1: unknown key \"fingr\""},
        {R"([{"frame": 1, "key": "home"}])", "entry 1: unknown key \"home\" (back)"},
        {R"([{"frame": 1, "level": [1, 2]}])", "\"level\" must be a list of three numbers"},
        {R"([{"frame": 1, "app": "pause"}])", "unknown app event \"pause\" (start, resume or end)"},
        {R"([{"frame": 1, "clock": "noon"}])", "\"clock\" must be a number"},
        {R"([{"frame": 1}])",
         "expected one of \"touch\", \"key\", \"level\", \"app\", \"clock\", \"dialog\" or "
         "\"device\""},
        {R"([{"frame": 1, "device": {"connection": "lte"}}])",
         "entry 1: \"connection\" must be \"wifi\", \"wwan\", \"none\" or \"other\""},
        {R"([{"frame": 1, "device": {"udid": "x"}}])", "entry 1: unknown device value \"udid\""},
        {R"([{"frame": 1, "device": {"uniqueId": 7}}])", "\"uniqueId\" must be a text"},
    };
    for (const Case& c : cases) {
        try {
            engine::parseInputEntries(nlohmann::json::parse(c.json), "t.json");
            // Records a failure without leaving the loop, so the remaining rows still run. An
            // exception of another type is not caught below and would end the test.
            ADD_FAILURE() << "accepted " << c.json;
        } catch (const engine::InputFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos)
                << c.json << " gave: " << e.what();
            // Many rows leave the file name out of their expected text, so it is looked for
            // separately.
            EXPECT_NE(std::string(e.what()).find("\"t.json\""), std::string::npos) << e.what();
        }
    }
}

TEST(InputFile, MissingOrUnparsableFileIsNamed) {
    auto dir = testing_support::freshDir("inputFile");
    // Missing, unparsable, and a number too large to read.
    for (const char* text : {"", "[{\"frame\": 1,]", "[{\"frame\": 1e400, \"key\": \"back\"}]"}) {
        auto file = (dir / "in.json").string();
        // The rounds share one path, so the previous round's file has to go. Removing a file that
        // does not exist is no error.
        std::filesystem::remove(file);
        // The empty text writes nothing, which makes the missing-file case. For the others the
        // stream is a temporary, so it is flushed and closed at the end of this statement, before
        // the file is read.
        if (*text) std::ofstream(file) << text;
        try {
            engine::readInputFile(file);
            ADD_FAILURE() << "accepted " << file;
        } catch (const engine::InputFileError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
}

TEST(InputFile, EntriesAreSortedByFrameKeepingTheFileOrderWithinAFrame) {
    // The frames stand in the order 5, 2, 5, 0, 2, 3. Sorted they give level (0), touch and resume
    // (2), clock (3), touch and back (5). The two pairs keep their file order, which an unstable
    // sort would not ensure.
    auto entries = engine::parseInputEntries(nlohmann::json::parse(R"([
        {"frame": 5, "touch": "up", "x": 3, "y": 4},
        {"frame": 2, "touch": "down", "x": 1, "y": 2, "finger": 1, "taps": 2},
        {"frame": 5, "key": "back"},
        {"frame": 0, "level": [0.5, -1, 9]},
        {"frame": 2, "app": "resume"},
        {"frame": 3, "clock": 1700000000}
    ])"),
                                             "t");
    // Must stop the test on a mismatch, because the lines below index up to entry 5.
    ASSERT_EQ(entries.size(), 6u);
    using K = InputEntry::Kind;
    const K kinds[] = {K::Level, K::Touch, K::AppResume, K::Clock, K::Touch, K::Back};
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(entries[i].kind, kinds[i]) << i;
    EXPECT_EQ(describe(entries[1].touch), "down 1 1,2 2");
    // This entry names neither finger nor taps, so it shows their defaults: finger 0 and one tap.
    EXPECT_EQ(describe(entries[4].touch), "up 0 3,4 1");
    EXPECT_EQ(entries[0].level[2], 9);
    EXPECT_EQ(entries[3].clock, 1700000000);
}

// Ten events go in and eight come out: the moves to 5,6 and to 15,25 are missing. A press of any
// button arms the moves and a release of any button disarms them, while the held state is kept
// apart from that.
TEST(MouseTouchSensor, EveryButtonIsFingerZeroAndMovesAreReportedOnlyWhileArmed) {
    engine::MouseTouchSensor mouse;
    std::vector<std::string> got;
    record(mouse, got);
    EXPECT_EQ(mouse.x(), 0);
    mouse.handleEvent(mouseMove(5, 6)); // no button: not reported
    EXPECT_FALSE(mouse.hasTouches());
    mouse.handleEvent(mouseButton(true, SDL_BUTTON_LEFT, 10, 20));
    EXPECT_TRUE(mouse.down());
    EXPECT_EQ(mouse.activeTouches(), 1);
    mouse.handleEvent(mouseMove(11, 21));
    // A second button pressed while the first is held is reported as another "down" of finger 0,
    // not as a new finger.
    mouse.handleEvent(mouseButton(true, SDL_BUTTON_RIGHT, 12, 22));
    mouse.handleEvent(mouseMove(13, 23));
    mouse.handleEvent(mouseButton(false, SDL_BUTTON_RIGHT, 14, 24));
    EXPECT_TRUE(mouse.isDown());          // the left button is still held ...
    mouse.handleEvent(mouseMove(15, 25)); // ... but the release disarmed the moves
    mouse.handleEvent(mouseButton(true, SDL_BUTTON_MIDDLE, 16, 26));
    mouse.handleEvent(mouseButton(false, SDL_BUTTON_MIDDLE, 16, 26));
    // The last held button still reports its "up", although an earlier release has already
    // disarmed the moves.
    mouse.handleEvent(mouseButton(false, SDL_BUTTON_LEFT, 17, 27));
    EXPECT_TRUE(mouse.up());
    EXPECT_FALSE(mouse.isDown());
    EXPECT_EQ(mouse.activeTouches(), 0);
    // The position follows the latest event, the release included.
    EXPECT_EQ(mouse.x(), 17);
    EXPECT_EQ(mouse.y(), 27);
    const std::vector<std::string> expect = {"down 0 10,20 1", "move 0 11,21 1", "down 0 12,22 1",
                                             "move 0 13,23 1", "up 0 14,24 1",   "down 0 16,26 1",
                                             "up 0 16,26 1",   "up 0 17,27 1"};
    EXPECT_EQ(got, expect);
}

// Unlike the mouse sensor, this one ignores the right button, so its press at 2,2 leaves no trace.
// The move to 9,9 is dropped because no finger is down by then.
TEST(DeviceTouchSensor, TheLeftButtonStandsForFingerZero) {
    engine::TouchSensor sensor;
    std::vector<std::string> got;
    record(sensor, got);
    sensor.handleEvent(mouseButton(true, SDL_BUTTON_RIGHT, 2, 2));
    sensor.handleEvent(mouseButton(true, SDL_BUTTON_LEFT, 3, 4));
    sensor.handleEvent(mouseMove(5, 6));
    sensor.handleEvent(mouseButton(false, SDL_BUTTON_LEFT, 7, 8));
    sensor.handleEvent(mouseMove(9, 9));
    const std::vector<std::string> expect = {"down 0 3,4 1", "move 0 5,6 1", "up 0 7,8 1"};
    EXPECT_EQ(got, expect);
}

TEST_F(InputTest, InputFileEntriesArriveInTheirFramesOnASimulatedDevice) {
    auto dir = testing_support::freshDir("inputReplay");
    std::ofstream(dir / "in.json") << R"([
        // comments are allowed
        {"frame": 1, "touch": "down", "x": 100, "y": 50},
        {"frame": 1, "key": "back"},
        {"frame": 2, "touch": "up", "x": 101, "y": 51},
        {"frame": 2, "level": [1, 2, 3]},
        {"frame": 2, "app": "end"},
        {"frame": 3, "app": "resume"},
        {"frame": 3, "clock": 1000}
    ])";
    engine::Options options;
    // Selects the simulated device. Its level sensor rests at 9.81 on x, which is checked below
    // before the first frame runs.
    options.platform = "android";
    options.inputFile = (dir / "in.json").string();
    Input& input = Input::instance();
    input.start(options);
    // The frame's assembly delivers the due entries in the Input phase.
    engine::Loop::instance().addHook(
        engine::Phase::Input, [&](double) { input.deliverDue(engine::Loop::instance().frame()); });
    std::vector<std::string> got;
    // Each line is prefixed with the loop's current frame, so the final comparison checks when an
    // event arrived as well as what it was.
    input.touchSensor().setCallback([&](const TouchEvent& e) {
        got.push_back(std::to_string(engine::Loop::instance().frame()) + " " + describe(e));
    });
    input.lifecycle().addStartListener([&](bool resumed) {
        got.push_back(std::to_string(engine::Loop::instance().frame()) +
                      (resumed ? " resume" : " start"));
    });
    input.lifecycle().addEndListener(
        [&] { got.push_back(std::to_string(engine::Loop::instance().frame()) + " end"); });
    input.lifecycle().setBackHandler([&] {
        got.push_back(std::to_string(engine::Loop::instance().frame()) + " back");
        return true;
    });
    engine::LevelReading rest = input.levelSensor().read();
    EXPECT_NEAR(rest[0], 9.81, 1e-9);
    // These three calls run frames 0, 1 and 2. The level entry is due in frame 2, so its values
    // can be read right afterwards.
    for (int i = 0; i < 3; ++i)
        engine::Loop::instance().runFrame();
    EXPECT_EQ(input.levelSensor().read(), (engine::LevelReading{1, 2, 3}));
    // The fourth call runs frame 3, which holds the resume and clock entries.
    engine::Loop::instance().runFrame();
    EXPECT_EQ(engine::calendarSeconds(), 1000);
    // The calendar runs on from the value that was set: sixty more frames take it from 1000 to
    // 1001.
    for (int i = 0; i < 60; ++i)
        engine::Loop::instance().runFrame();
    EXPECT_EQ(engine::calendarSeconds(), 1001);
    // "0 start" comes from the run itself, as no entry asks for it. Entries of the same frame
    // arrive in file order, so the touch precedes the back key in frame 1 and the end event in
    // frame 2.
    const std::vector<std::string> expect = {
        "0 start", "1 down 0 100,50 1", "1 back", "2 up 0 101,51 1", "2 end", "3 resume"};
    EXPECT_EQ(got, expect);
}

TEST_F(InputTest, EscapeIsTheBackKeyAndAHandlerErrorIsLoggedNotRaised) {
    testing_support::LogCapture log;
    Input& input = Input::instance();
    int presses = 0;
    // The return type must be spelled out: the body only throws, so it would otherwise be deduced
    // as void, while the handler has to return a bool.
    input.lifecycle().setBackHandler([&]() -> bool {
        ++presses;
        throw std::runtime_error("back failed");
    });
    SDL_Event escape = keyDown(SDLK_ESCAPE);
    input.handleEvent(escape);
    escape.key.repeat = 1; // a held key presses once
    input.handleEvent(escape);
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(log.contains("ERROR: back failed"));

    // A listener that throws must not keep the later ones from being called. The exception must
    // not leave start() either, or it would fail the test.
    std::vector<std::string> order;
    input.lifecycle().addStartListener([&](bool) {
        order.push_back("first");
        throw std::runtime_error("start failed");
    });
    input.lifecycle().addStartListener([&](bool) { order.push_back("second"); });
    input.lifecycle().start(false);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST(LevelSensor, DesktopReadsNothingAndDevicesTiltTurnAndShake) {
    engine::LevelSensor desktop;
    desktop.setKind(engine::LevelSensor::Kind::None);
    // With kind None a set value is discarded and keys are not taken, so the reading stays all
    // zero.
    desktop.set({1, 2, 3});
    EXPECT_FALSE(desktop.handleKey(keyDown(SDLK_s).key));
    EXPECT_EQ(desktop.read(), (engine::LevelReading{0, 0, 0}));

    struct Case {
        engine::LevelSensor::Kind kind;
        double unit;      // length at rest
        double upright;   // x held upright in landscape
        double threshold; // the jolt a shake must exceed
    };
    // The two kinds differ in sign as well as in size: upright is -1 on x for iOS and 9.81 for
    // Android. The checks therefore go through the table and never name a fixed axis value.
    for (Case c : {Case{engine::LevelSensor::Kind::Ios, 1, -1, 1.5},
                   Case{engine::LevelSensor::Kind::Android, 9.81, 9.81, 10}}) {
        engine::LevelSensor sensor;
        sensor.setKind(c.kind);
        EXPECT_EQ(sensor.read(), (engine::LevelReading{c.upright, 0, 0}));
        sensor.handleKey(keyDown(SDLK_t).key); // turned upside down
        EXPECT_NEAR(sensor.read()[0], -c.upright, 1e-9);
        // The second press undoes the first, so the tilting below starts from upright again.
        sensor.handleKey(keyDown(SDLK_t).key);
        // Eighteen presses of Up cover the quarter turn from upright to flat. The same number of
        // Down presses further below takes it back.
        for (int i = 0; i < 18; ++i)
            sensor.handleKey(keyDown(SDLK_UP).key); // lying flat
        // Lying flat, the whole length is on z and nothing is left on x and y. The sign of z is
        // left open here.
        EXPECT_NEAR(std::fabs(sensor.read()[2]), c.unit, 1e-9);
        EXPECT_NEAR(std::hypot(sensor.read()[0], sensor.read()[1]), 0, 1e-9);
        for (int i = 0; i < 18; ++i)
            sensor.handleKey(keyDown(SDLK_DOWN).key);
        EXPECT_NEAR(sensor.read()[0], c.upright, 1e-9);

        // Taken before the shake starts, so that the first jump, from rest into the shake, is
        // counted too.
        engine::LevelReading previous = sensor.read();
        sensor.handleKey(keyDown(SDLK_s).key);
        int jolts = 0;
        for (int frame = 0; frame < 20; ++frame) {
            sensor.step();
            engine::LevelReading now = sensor.read();
            // The length of the change between two successive readings over all three axes. A
            // reading that is large but steady gives 0 and is no jolt.
            double d = std::hypot(now[0] - previous[0], now[1] - previous[1], now[2] - previous[2]);
            if (d > c.threshold) ++jolts;
            previous = now;
        }
        // That is 1 + 11 + 1. Twenty steps are run, so seven quiet ones follow, and a shake that
        // failed to settle would raise the count.
        EXPECT_EQ(jolts, 13); // into the shake, eleven within its twelve frames, back to rest
        EXPECT_NEAR(sensor.read()[0], c.upright, 1e-9);
    }
}

TEST(InputFile, AMalformedInputFileEndsTheRunNamingFileAndEntry) {
    auto dir = testing_support::makeWorkDir("badInput");
    // The second entry lacks x and y as well, yet the expected message is about the phase, so the
    // phase has to be checked before the coordinates.
    std::ofstream(dir / "in.json")
        << R"([{"frame": 1, "key": "back"}, {"frame": 2, "touch": "tap"}])";
    // The file is given relative to the working directory, and the error repeats the name exactly
    // as it was passed. The frame limit ends the run even if the file were wrongly accepted.
    auto run = testing_support::runGame({"--headless", "--frames", "3", "--input", "in.json"}, dir);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(
        run.output.find("ERROR: input file \"in.json\", entry 2: unknown touch phase \"tap\""),
        std::string::npos)
        << run.output;
}

} // namespace inputTest
