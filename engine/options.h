#pragma once
// Command-line options of the game binary: how a run is hosted and how it is
// made repeatable (fixed step, frame count, seed, injected input, screenshots).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct ScreenshotRequest {
    int frame = 0;    // frame number, counted from 0
    std::string file; // PNG path
};

// Which SDL renderer draws a window. Headless runs always draw with the software renderer.
enum class RendererChoice {
    Default,     // a window tries the accelerated renderer first
    Software,    // SDL's software renderer, presented without the framebuffer's acceleration
    Accelerated, // SDL's accelerated renderer, falling back to software when there is none
};

// "software" or "accelerated"; throws OptionError naming `what` otherwise.
RendererChoice parseRenderer(const std::string& what, const std::string& name);

struct Options {
    bool headless = false;  // dummy video driver, offscreen software surface
    bool fixedStep = false; // 1/60 s a frame (implied by headless)
    int frames = -1;        // quit after this many frames; -1 runs until closed
    std::vector<ScreenshotRequest> screenshots;
    std::string platform = "osx"; // platform start file to run
    bool release = false;         // run the release start file first
    std::string documents;        // documents folder; empty: the working folder
    std::optional<std::uint64_t> seed;
    std::string inputFile; // JSON list of timed inputs
    int viewWidth = 1280;  // simulated device view (android, amazon)
    int viewHeight = 720;
    bool retina = true; // simulated retina display (iphone, ipad)
    RendererChoice renderer = RendererChoice::Default;
    bool help = false;
};

struct OptionError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses argv; throws OptionError with a message naming the bad option.
Options parseOptions(int argc, const char* const* argv);

// The text of --help.
std::string helpText();

} // namespace engine
