/*
 * Defines the shared publisher pointer, null until assigned, and the class's label.
 */
#include "common/objects/androidMgr.h"

namespace nimbo {

std::shared_ptr<AndroidMgr> androidMgr;

AndroidMgr::AndroidMgr() : EventPublisher(this) {
    getClassName.override([](const auto&) { return std::string("android manager"); });
}

} // namespace nimbo
