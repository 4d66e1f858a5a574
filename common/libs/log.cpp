/*
 * Turns values into text and sends them to one replaceable print function. Both print and the
 * channel templates end in printArgs, which calls the function now in place; the first one,
 * printToLog, joins the texts and hands the line to the engine. The switched channels ask the
 * functions at the end whether they are open before they build any text.
 */
#include "common/libs/log.h"

#include "common/libs/config.h"
#include "common/libs/globals.h"
#include "engine/logSink.h"

#include <cmath>
#include <cstdio>
#include <utility>

namespace nimbo {

std::string toText(std::string_view s) {
    return std::string(s);
}
std::string toText(const char* s) {
    // Building a std::string from a null pointer is undefined, so null is caught first.
    return s ? std::string(s) : std::string("nil");
}
std::string toText(const std::string& s) {
    return s;
}
std::string toText(bool b) {
    return b ? "true" : "false";
}
std::string toText(std::nullptr_t) {
    return "nil";
}
std::string toText(char c) {
    return std::string(1, c);
}

// 3.0 gives "3" and 0.1 + 0.2 gives "0.3". NaN and the infinities are handled first because their
// printf spelling differs between platforms.
std::string toText(double d) {
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14g", d);
    return buffer;
}

namespace {
// A local static is made on first use, so a print during static initialisation already finds it.
PrintFunction& globalPrint() {
    static PrintFunction print = printToLog;
    return print;
}
} // namespace

void printToLog(const PrintArgs& args) {
    std::string line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) line += '\t';
        line += args[i];
    }
    engine::printLine(line);
}

PrintFunction setPrintFunction(PrintFunction print) {
    // An empty function puts printToLog back, so the stored print can be called without a check.
    return std::exchange(globalPrint(), print ? std::move(print) : PrintFunction(printToLog));
}

void printArgs(const PrintArgs& args) {
    PrintFunction print = globalPrint(); // a print may replace itself while it runs
    print(args);
}

void printRaw(std::string_view line) {
    printArgs(PrintArgs{std::string(line)});
}

namespace log {

// The channels' switches are read for every object made and ended.
const ConfigSwitch kApsalarLogsSwitch("ENABLE_APSALAR_LOGS");
const ConfigSwitch kResLogsSwitch("ENABLE_RES_LOGS");
const ConfigSwitch kResLogsVerboseSwitch("ENABLE_RES_LOGS_VERBOSE");
const ConfigSwitch kTestLogsSwitch("ENABLE_TEST_LOGS");

bool apsalarOpen() {
    return kApsalarLogsSwitch();
}

bool resOpen() {
    // The globals table may not exist yet, and an absent loadingTestHud counts as false; only a
    // true value silences the channel.
    return kResLogsSwitch() && !(globals && globals->loadingTestHud.value_or(false));
}

bool resvOpen() {
    return kResLogsVerboseSwitch() && resOpen();
}

bool testOpen() {
    return kTestLogsSwitch();
}

} // namespace log
} // namespace nimbo

#include "common/libs/safe.h"
NIMBO_MODULE("common.libs.log") {}
