#pragma once
// What safe::loadfile returns: a data file read once.
#include "common/libs/safe.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace nimbo::safe {

// The document, or no document and the message.
struct LoadResult {
    std::optional<Json> chunk;
    std::string message;
};

} // namespace nimbo::safe
