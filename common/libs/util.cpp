/*
 * Small helpers for errors, paths and files, arithmetic, aiming, random numbers, table dumps and
 * waits. The random functions share one generator, owned by random(), which the module block at
 * the end seeds through seedRandom; before that it runs from its default seed. waitSeconds
 * measures time on the engine's loop and yields on every pass, so that the clock can advance
 * between its checks.
 */
#include "common/libs/util.h"

#include "common/platform/environment.h"
#include "engine/coroutine.h"
#include "engine/loop.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace nimbo::util {

std::string functionName(const std::source_location& where) {
    std::string name = where.function_name();
    // "void nimbo::Foo::bar(int) [with T = ...]": the part before the argument list,
    // after the last scope separator or space.
    std::size_t open = name.find('(');
    // Cut first: colons and spaces in the argument list or in the "[with ...]" part would
    // otherwise be taken for the last separator.
    if (open != std::string::npos) name.resize(open);
    std::size_t start = name.find_last_of(": ");
    if (start != std::string::npos) name = name.substr(start + 1);
    return name;
}

void raiseMissingParameter(const std::string& function) {
    throw Error("function \"" + function + "\" called with a missing or nil parameter");
}

void affirmFile(const std::string& file) {
    std::error_code error;
    // The error_code form does not throw, so a path that cannot be examined counts as missing.
    // Folders pass as well as files.
    if (!std::filesystem::exists(file, error)) throw Error("file not found \"" + file + "\"");
}

// ---- files and paths --------------------------------------------------------

std::string getFilenameFromPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string getFolderFromPath(const std::string& path) {
    std::size_t slash = path.rfind('/');
    // The slash stays, so folder plus filename gives the path back: "a/b/c.png" splits into "a/b/"
    // and "c.png".
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string getFilenameExtension(const std::string& name) {
    std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string getFilenameNoExtension(const std::string& name, bool rightMostOnly) {
    if (rightMostOnly) {
        std::size_t dot = name.rfind('.');
        return dot == std::string::npos ? name : name.substr(0, dot);
    }
    std::size_t slash = name.find_last_of("/\\");
    std::size_t from = slash == std::string::npos ? 0 : slash + 1;
    // Starts after the last separator so that dots in folders do not count: "../maps/level.tar.gz"
    // gives "../maps/level", while rightMostOnly gives "../maps/level.tar".
    std::size_t dot = name.find('.', from);
    return dot == std::string::npos ? name : name.substr(0, dot);
}

void copyFile(const std::string& source, const std::string& destination) {
    std::error_code error;
    // A missing source is no error: nothing is copied and the destination stays as it is.
    if (!std::filesystem::exists(source, error)) return;
    // Opened before the destination is removed, so a source that cannot be opened does not cost
    // the existing file.
    std::ifstream in(source);
    if (!in) throw Error("could not open \"" + source + "\" for reading");
    std::filesystem::remove(destination, error);
    std::ofstream out(destination);
    if (!out) throw Error("could not open \"" + destination + "\" for writing");
    std::string line;
    while (std::getline(in, line))
        out << line << '\n';
    // Buffered output may fail only when it is written out; flushing here turns that into an
    // Error, which the stream's destructor would swallow.
    if (!out.flush()) throw Error("could not write \"" + destination + "\"");
}

void processDir(const std::string& folder, const std::function<void(const std::string&)>& function,
                bool recursive) {
    namespace fs = std::filesystem;
    std::error_code error;
    // Paths are collected before any callback runs, so the function may delete or rename files
    // without disturbing the iteration. Subfolders are finished before this folder's own files.
    std::vector<fs::path> folders, files;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_directory(error)) {
            folders.push_back(entry.path());
        } else {
            files.push_back(entry.path());
        }
    }
    // Symbolic links to folders are not followed, so a link cycle cannot recurse forever.
    if (recursive)
        for (const auto& sub : folders)
            if (!fs::is_symlink(sub, error)) processDir(sub.string(), function, true);
    for (const auto& file : files)
        function(file.string());
}

// ---- numbers and geometry ----------------------------------------------------

double clampMax(double value, double max) {
    return value < max ? value : max;
}
double clampMin(double value, double min) {
    return value > min ? value : min;
}
double clamp(double value, double min, double max) {
    // The lower bound is applied last, so it wins when the bounds are crossed: clamp(5, 10, 0)
    // gives 10.
    return clampMin(clampMax(value, max), min);
}
double round(double x) {
    return std::round(x);
}
double dotProduct(double x1, double y1, double x2, double y2) {
    return x1 * x2 + y1 * y2;
}
double logBaseN(double value, double n) {
    return std::log(value) / std::log(n);
}

bool isPowerOf2(double value) {
    // log2 gives minus infinity for 0 and NaN for negatives, which the finite test turns away.
    // Fractions count too: 0.5 has exponent -1.
    double exponent = std::log2(value);
    return std::isfinite(exponent) && exponent == std::floor(exponent);
}

double nextPowerOf2(double value) {
    // The result lies above the value even when that is a power itself: 5 gives 8, and 8 gives 16.
    return std::pow(2.0, std::floor(std::log2(value)) + 1);
}

std::optional<std::pair<double, double>> quad(double a, double b, double c) {
    double discriminant = b * b - 4 * a * c;
    if (discriminant < 0 || a == 0) return std::nullopt; // a of 0 would divide by zero
    double root = std::sqrt(discriminant);
    // For 1, -3 and 2 the roots are 2 and 1. A negative a puts the smaller root first, so callers
    // must not rely on the order.
    return std::make_pair((-b + root) / (2 * a), (-b - root) / (2 * a));
}

// Finds the time t at which the shot's reach, sourceSpeed * t, equals the distance to the moving
// target; squaring both sides gives the quadratic below. A shot of speed 2 from (0, 0) at a target
// at (3, 0) moving by (1, 0) has a = -3, b = 6, c = 9 and roots -1 and 3, so they meet at (6, 0)
// after a time of 3.
std::optional<Point> intercept(double sourceX, double sourceY, double sourceSpeed, double targetX,
                               double targetY, double targetVelocityX, double targetVelocityY) {
    double dx = targetX - sourceX, dy = targetY - sourceY;
    double a = dotProduct(targetVelocityX, targetVelocityY, targetVelocityX, targetVelocityY) -
               sourceSpeed * sourceSpeed;
    double b = 2 * dotProduct(targetVelocityX, targetVelocityY, dx, dy);
    double c = dotProduct(dx, dy, dx, dy);
    std::optional<std::pair<double, double>> roots = quad(a, b, c);
    std::optional<double> time;
    if (roots) {
        double small = std::min(roots->first, roots->second);
        double large = std::max(roots->first, roots->second);
        time = small < 0 ? large : small;
    } else if (a == 0 && b != 0) {
        time = -c / b; // the shot and the target are equally fast: one root
    }
    // Refuses a time of 0 and a meeting in the past, as when both roots are negative; the negated
    // test also catches NaN.
    if (!time || !(*time > 0)) return std::nullopt;
    return Point{targetX + targetVelocityX * *time, targetY + targetVelocityY * *time};
}

std::array<double, 4> getScreenRect() {
    return {-SCREEN_UNITS_X / 2, -SCREEN_UNITS_Y / 2, SCREEN_UNITS_X / 2, SCREEN_UNITS_Y / 2};
}

bool isBool(const Json& value) {
    return value.is_boolean();
}
bool isBoolean(const Json& value) {
    return value.is_boolean();
}
bool isNumber(const Json& value) {
    return value.is_number();
}
bool isString(const Json& value) {
    return value.is_string();
}
bool isTable(const Json& value) {
    return value.is_structured();
}

bool isInteger(double value) {
    return std::fmod(value, 1.0) == 0;
}
bool isEven(double value) {
    return std::fmod(value, 2.0) == 0;
}
bool isOdd(double value) {
    return !isEven(value);
}

// ---- the random generator ----------------------------------------------------

std::mt19937_64& random() {
    // Created on the first call and shared by all callers, so a draw in one place shifts the
    // sequence the others see.
    static std::mt19937_64 generator;
    return generator;
}

void seedRandom(std::uint64_t seed) {
    random().seed(seed);
    random()();
}

double randomFloat(double min, double max) {
    // The canonical value runs from 0 up to 1 with 53 random bits, the precision of a double, and
    // is then stretched to the interval.
    return min + (max - min) * std::generate_canonical<double, 53>(random());
}

int randomInt(int min, int max) {
    // The distribution's behaviour is undefined for an empty interval.
    if (min > max)
        throw Error("randomInt: interval is empty (" + std::to_string(min) + " to " +
                    std::to_string(max) + ")");
    // Both ends can be drawn: 1 and 6 act as a die.
    return std::uniform_int_distribution<int>(min, max)(random());
}

// ---- tables and text ---------------------------------------------------------

std::string trim(const std::string& text) {
    const char* space = " \t\n\r\f\v";
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    std::size_t last = text.find_last_not_of(space);
    // In "  a b " the first text is at 2 and the last at 4, so 3 characters stay, with the inner
    // space kept.
    return text.substr(first, last - first + 1);
}

void printAppLabel(const std::string& appName) {
    print();
    print(heavyBar);
    log::load(appName + " - " + (RELEASE ? "RELEASE MODE" : "DEV MODE"));
    print(heavyBar);
    print();
}

namespace {

std::string kindName(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "nil";
    case Json::value_t::boolean:
        return "boolean";
    case Json::value_t::string:
        return "string";
    case Json::value_t::object:
    case Json::value_t::array:
        return "table";
    default:
        return "number";
    }
}

std::string tableText(const Json& table) {
    char text[40];
    std::snprintf(text, sizeof text, "table: %p", static_cast<const void*>(&table));
    return text;
}

void dumpTable(const Json& table, const std::string& name, int indentation) {
    // Depth 0 marks the outermost call, which prints the bars and the table's address. It must be
    // recorded before indentation is raised to 1.
    const bool top = indentation == 0;
    if (top) {
        indentation = 1;
        print();
        print(bar);
        print(tableText(table));
        print();
    } else {
        print();
        // indentation is the depth of the entries, so the opening and closing lines stand one tab
        // further left.
        print(std::string(indentation - 1, '\t') + name + " = {");
    }
    const std::string tabs(indentation, '\t');
    auto entry = [&](const std::string& key, const Json& value) {
        if (value.is_structured())
            dumpTable(value, key, indentation + 1);
        else if (value.is_string())
            print(tabs + key + " = \"" + value.get<std::string>() + "\",");
        else
            print(tabs + key + " = " + (value.is_null() ? std::string("nil") : value.dump()) + ",");
    };
    if (table.is_array()) {
        for (std::size_t i = 0; i < table.size(); ++i)
            entry(std::to_string(i + 1), table[i]);
    } else {
        for (const auto& [key, value] : table.items())
            entry(key, value);
    }
    if (top) {
        print();
        print(bar);
        print();
    } else {
        print(std::string(indentation - 1, '\t') + "},");
        print();
    }
}

} // namespace

void printTable(const Json& table) {
    if (!table.is_structured()) {
        print("WARNING: printTable received \"" + kindName(table) +
              "\" instead of table. Skipping.");
        return;
    }
    dumpTable(table, "", 0);
}

// ---- waits -------------------------------------------------------------------

void raiseYieldOutside() {
    throw Error(engine::Coroutine::NotInCoroutine().what());
}

void waitSeconds(double seconds, const std::function<void()>& function) {
    const engine::Loop& loop = engine::Loop::instance();
    const double start = loop.time();
    // The test comes last, so even a wait of 0 seconds yields once, and the function runs after
    // each yield, the last one included.
    do {
        yieldOrRaise();
        if (function) function();
        // The tolerance absorbs the rounding of a clock summed frame by frame:
        // 60 steps of 1/60 s must make a whole second wherever they start.
    } while (loop.time() - start < seconds - epsilon);
}

std::string quoted(std::string_view text) {
    // Appended piece by piece: GCC 12 at -O3 warns falsely about overlapping
    // copies in a chain of + on a literal.
    std::string result(1, '"');
    result += text;
    result += '"';
    return result;
}

} // namespace nimbo::util

NIMBO_MODULE("common.libs.util") {
    // Seeded from the clock unless the run fixes the seed (--seed).
    nimbo::util::seedRandom(std::uint64_t(std::time(nullptr)));
}
