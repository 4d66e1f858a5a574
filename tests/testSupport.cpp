/*
 * Captures the log inside the test process, runs game binaries as child processes and makes the
 * folders they work in. A run goes through runBinary, which builds a shell command, reads its
 * merged output to the end and then collects the exit status; runGame and runFixtureGame merely
 * choose the binary. freshDir gives an empty folder, and makeWorkDir fills one so that it can be
 * passed as a run's `dir`. The log sink is state shared by the whole process, so overlapping
 * captures must end in the reverse of the order they began.
 */
#include "tests/testSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

namespace {
// Tests draw offscreen and hear nothing, wherever they run (a variable set by
// the caller wins).
const bool sHeadlessEnvironment = [] {
    // The last argument 0 keeps a value that is already set. runBinary names the same three
    // drivers in its command, so a child gets the dummy ones even when the caller chose others.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    return true;
}();
} // namespace

LogCapture::LogCapture() {
    // The sink holds `this`, so the capture must stay at its address while it is installed. Lines
    // go into mLines and are not passed on to the previous sink.
    mPrevious = engine::setLogSink([this](std::string_view line) { mLines.emplace_back(line); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(mPrevious);
}

std::string LogCapture::text() const {
    std::string all;
    for (const std::string& line : mLines)
        all += line + "\n";
    return all;
}

bool LogCapture::contains(const std::string& needle) const {
    // Each line is searched by itself, so a needle that runs across a line break is not found;
    // text() joins the lines for that.
    for (const std::string& line : mLines)
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

std::vector<std::string> RunResult::lines() const {
    std::vector<std::string> out;
    std::istringstream in(output);
    // A final newline adds no empty entry: "a\nb\n" gives two lines, while "a\n\nb" gives three.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

namespace {
std::string quote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot be escaped inside single quotes, so the string is closed, an escaped
    // quote added and the string reopened: it's becomes 'it'\''s'.
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
} // namespace

RunResult runGame(const std::vector<std::string>& args, const std::filesystem::path& dir,
                  int timeoutSeconds) {
    return runBinary(NIMBO_BINARY, args, dir, timeoutSeconds);
}

RunResult runBinary(const std::string& binary, const std::vector<std::string>& args,
                    const std::filesystem::path& dir, int timeoutSeconds) {
    std::filesystem::path where = dir.empty() ? std::filesystem::path(NIMBO_WORK_DIR) : dir;
    // If cd fails, && skips the binary and the status is that of cd. A run stopped by the time
    // limit ends with 124, the exit code of timeout.
    std::string command = "cd " + quote(where.string()) + " && SDL_VIDEODRIVER=dummy " +
                          "SDL_AUDIODRIVER=dummy ALSOFT_DRIVERS=null timeout " +
                          std::to_string(timeoutSeconds) + " " + quote(binary);
    for (const std::string& a : args) {
        command += ' '; // (not " " + ...: GCC 12 at -O3 then warns of overlapping copies)
        command += quote(a);
    }
    command += " 2>&1";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    std::array<char, 4096> buffer;
    std::size_t n;
    // Reading goes on until the child closes its end; calling pclose earlier could cut off a child
    // that is still writing.
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        result.output.append(buffer.data(), n);
    int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

RunResult runFixtureGame(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         int timeoutSeconds) {
    return runBinary(NIMBO_FIXTURE_BINARY, args, dir, timeoutSeconds);
}

std::filesystem::path freshDir(const std::string& name) {
    // The process id keeps test programs running side by side apart. Within one process the same
    // name means the same folder, which is emptied again.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("nimbo-test-" + std::to_string(getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::filesystem::path makeWorkDir(const std::string& name) {
    std::filesystem::path dir = freshDir(name);
    std::filesystem::path work = NIMBO_WORK_DIR;
    for (const auto& entry : std::filesystem::directory_iterator(work)) {
        std::string leaf = entry.path().filename().string();
        if (leaf == "config" || leaf == "default.config") {
            std::filesystem::copy_file(entry.path(), dir / leaf);
        } else if (leaf == "resources" || leaf == "episodes") {
            // The target is made absolute because a relative link would be resolved from the new
            // folder. Writing through these links changes the build's own files, unlike the copies
            // above.
            std::filesystem::create_directory_symlink(std::filesystem::canonical(entry.path()),
                                                      dir / leaf);
        }
    }
    return dir;
}

} // namespace testing_support
