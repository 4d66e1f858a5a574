/*
 * Turns a std::exception from a callback into a log line and a false result, so the caller carries
 * on.
 */
#include "engine/inputGuard.h"

#include "engine/logSink.h"

#include <exception>
#include <string>

namespace engine {

bool callGuarded(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        printLine(std::string("ERROR: ") + e.what());
    }
    return false;
}

} // namespace engine
