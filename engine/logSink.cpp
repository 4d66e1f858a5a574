/*
 * Sends printed lines to one process-wide sink, created on first use and swapped by setLogSink.
 */
#include "engine/logSink.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
LogSink& currentSink() {
    static LogSink sink = stdoutSink;
    return sink;
}
} // namespace

void stdoutSink(std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void printLine(std::string_view line) {
    LogSink& sink = currentSink();
    // An empty sink is allowed and drops the line.
    if (sink) sink(line);
}

LogSink setLogSink(LogSink sink) {
    return std::exchange(currentSink(), std::move(sink));
}

} // namespace engine
