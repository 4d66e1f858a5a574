#pragma once
// Helpers shared by the tests: capturing the log, running the game binary.
#include "engine/logSink.h"

#include <filesystem>
#include <string>
#include <vector>

namespace testing_support {

// Captures every printed line while alive.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    const std::vector<std::string>& lines() const { return mLines; }
    std::string text() const;
    bool contains(const std::string& needle) const;
    void clear() { mLines.clear(); }

  private:
    std::vector<std::string> mLines;
    engine::LogSink mPrevious;
};

struct RunResult {
    int status = -1;
    std::string output; // standard output and standard error together
    std::vector<std::string> lines() const;
};

// Runs the game binary with the arguments in the working folder `dir`
// (default: the build's working folder), with a time limit in seconds.
RunResult runGame(const std::vector<std::string>& args, const std::filesystem::path& dir = {},
                  int timeoutSeconds = 60);
// The same with another binary built from the game (the test game).
RunResult runBinary(const std::string& binary, const std::vector<std::string>& args,
                    const std::filesystem::path& dir = {}, int timeoutSeconds = 60);

// The same with the fixture build of the game, which also holds the flow
// tests' question scripts (tests/fixtures/questions).
RunResult runFixtureGame(const std::vector<std::string>& args, const std::filesystem::path& dir,
                         int timeoutSeconds = 60);

// A fresh empty folder under the system's temporary folder.
std::filesystem::path freshDir(const std::string& name);

// A working folder for the game: links to the build's resources and copies of
// its configuration files, which a test may then change.
std::filesystem::path makeWorkDir(const std::string& name);

} // namespace testing_support
