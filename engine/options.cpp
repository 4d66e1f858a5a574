/*
 * Turns the command line into an Options value, reading arguments from left to right and throwing
 * OptionError at the first bad one. Numbers go through parseNumber, which checks the whole text
 * and its range. A repeated option overrides its earlier value, except that screenshots add up. No
 * files are opened here; paths are only stored.
 */
#include "engine/options.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace engine {

namespace {

// Names must match exactly. The list is repeated in the error message and in helpText, so a new
// name goes in all three places.
const char* const kPlatforms[] = {"osx", "windows", "iphone", "ipad", "android", "amazon"};

// A whole number in [min, max]; one out of range gets the option's usual
// error instead of wrapping round.
template <typename T>
T parseNumber(const std::string& option, const std::string& text, T min, T max) {
    T value = 0;
    // from_chars skips no spaces and accepts no plus sign. It stops at the first character that
    // does not fit, so comparing end with the text's end rejects "12x".
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // On overflow from_chars still moves end past the digits. So 99999999999 as an int counts as
    // whole and gets the "at most" error, while -99999999999 falls through to "at least".
    bool whole = end == text.data() + text.size() && !text.empty() && text[0] != '-';
    if (ec == std::errc::result_out_of_range && whole)
        throw OptionError(option + ": expected a whole number of at most " + std::to_string(max) +
                          ", got '" + text + "'");
    // Also catches empty text, and a minus sign for an unsigned type, which from_chars does not
    // parse.
    if (ec != std::errc() || end != text.data() + text.size() || value < min)
        throw OptionError(option + ": expected a whole number of at least " + std::to_string(min) +
                          ", got '" + text + "'");
    // Matters when max is below the type's own limit; beyond that limit the overflow branch has
    // already thrown.
    if (value > max)
        throw OptionError(option + ": expected a whole number of at most " + std::to_string(max) +
                          ", got '" + text + "'");
    return value;
}

int parseInt(const std::string& option, const std::string& text, int min) {
    return parseNumber<int>(option, text, min, INT_MAX);
}

// Splits at the first x: "1280x720" gives 1280 and 720. "1280x720x2" fails because "720x2" is not
// a number, "x720" because the width is empty, and a zero because the minimum is 1.
void parseSize(const std::string& text, Options& options) {
    auto x = text.find('x');
    if (x == std::string::npos)
        throw OptionError("--view: expected WIDTHxHEIGHT, got '" + text + "'");
    options.viewWidth = parseInt("--view", text.substr(0, x), 1);
    options.viewHeight = parseInt("--view", text.substr(x + 1), 1);
}

} // namespace

// The what text opens the error message, so the user sees where the bad name came from.
RendererChoice parseRenderer(const std::string& what, const std::string& name) {
    if (name == "software") return RendererChoice::Software;
    if (name == "accelerated") return RendererChoice::Accelerated;
    throw OptionError(what + ": expected software or accelerated, got '" + name + "'");
}

Options parseOptions(int argc, const char* const* argv) {
    Options options;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Each call consumes one argument by advancing i, so a branch must call it once at most.
        // The next argument is taken as it stands, even if it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) throw OptionError(arg + ": missing value");
            return argv[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
            // No option turns the fixed step off again, so the order of the flags does not matter.
            options.fixedStep = true;
        } else if (arg == "--fixed-step") {
            options.fixedStep = true;
        } else if (arg == "--frames") {
            options.frames = parseInt(arg, value(), 0);
        } else if (arg == "--screenshot-at") {
            std::string spec = value();
            // The first colon separates the parts, so a file name may contain more: "5:a:b.png"
            // saves frame 5 to "a:b.png". An empty file name is refused here, an empty frame by
            // parseInt.
            auto colon = spec.find(':');
            if (colon == std::string::npos || colon + 1 == spec.size())
                throw OptionError("--screenshot-at: expected FRAME:FILE, got '" + spec + "'");
            options.screenshots.push_back(
                {parseInt(arg, spec.substr(0, colon), 0), spec.substr(colon + 1)});
        } else if (arg == "--platform") {
            std::string name = value();
            bool known = false;
            for (const char* p : kPlatforms)
                known = known || name == p;
            if (!known)
                throw OptionError("--platform: unknown platform '" + name +
                                  "' (osx, windows, iphone, ipad, android, amazon)");
            options.platform = name;
        } else if (arg == "--release") {
            options.release = true;
        } else if (arg == "--documents") {
            options.documents = value();
        } else if (arg == "--seed") {
            // The type is spelled out because 0 and UINT64_MAX would deduce different types for T.
            options.seed = parseNumber<std::uint64_t>(arg, value(), 0, UINT64_MAX);
        } else if (arg == "--input") {
            options.inputFile = value();
        } else if (arg == "--view") {
            parseSize(value(), options);
        } else if (arg == "--retina") {
            // Any whole number other than 0 turns it on.
            options.retina = parseInt(arg, value(), 0) != 0;
        } else if (arg == "--renderer") {
            options.renderer = parseRenderer(arg, value());
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still throws.
            options.help = true;
        } else {
            throw OptionError("unknown option '" + arg + "' (see --help)");
        }
    }
    return options;
}

// The text is written by hand, so an option or default changed elsewhere must be changed here too.
std::string helpText() {
    return "Usage: nimbo-quiz [options]\n"
           "Run from the working folder (the folder that holds config and resources).\n"
           "\n"
           "  --headless             draw offscreen (no window); implies --fixed-step\n"
           "  --fixed-step           advance 1/60 s a frame instead of the real clock\n"
           "  --frames N             quit after N frames\n"
           "  --screenshot-at N:FILE save frame N (from 0) as a PNG; may be repeated\n"
           "  --platform NAME        osx (default), windows, iphone, ipad, android, amazon\n"
           "  --release              release build: reads default.config\n"
           "  --documents DIR        folder for saved progress (default: working folder)\n"
           "  --seed N               seed of the random generator\n"
           "  --input FILE           replay a JSON list of timed inputs\n"
           "  --view WxH             simulated device view size (android, amazon; default "
           "1280x720)\n"
           "  --retina 0|1           simulated retina display (iphone, ipad; default 1)\n"
           "  --renderer NAME        software or accelerated (a window's default: accelerated,\n"
           "                         falling back to software); headless runs draw in software\n"
           "  --help                 this text\n";
}

} // namespace engine
