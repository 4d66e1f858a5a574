// The configuration: a data file whose first value is the table of keys, read
// through the framework's accessors.
// Seeds: config default.config
#include "common/libs/config.h"
#include "common/libs/safe.h"
#include "engine/dataFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using nimbo::Json;
    try {
        Json values =
            engine::parseData(std::string(reinterpret_cast<const char*>(data), size), "config");
        const Json* table = values.is_array() && !values.empty() ? &values[0] : &values;
        if (!table->is_object()) return 0;
        nimbo::config() = *table;
        for (const auto& [key, value] : table->items()) {
            (void)nimbo::configFlag(key);
            (void)nimbo::configNumber(key);
            (void)nimbo::configString(key);
        }
    } catch (const std::exception&) {
    }
    nimbo::config() = Json::object();
    return 0;
}
