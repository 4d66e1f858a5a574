#include "common/libs/util.h"

#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/platform/environment.h"

namespace nimbo::util {

void printAppLabel(const std::string& appName) {
    const std::string rule(64, '=');
    print();
    print(rule);
    log::load(appName + " - " + (RELEASE ? "RELEASE MODE" : "DEV MODE"));
    print(rule);
    print();
}

} // namespace nimbo::util

NIMBO_MODULE("common.libs.util") {}
