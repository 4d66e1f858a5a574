// Data files with comments: parsing and the messages of their errors.
// Seeds: config default.config tests/fixtures/tiled/map.json tests/fixtures/anim/*.fla
#include "engine/dataFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::Json value =
            engine::parseData(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json");
        (void)engine::shortDump(value);
    } catch (const std::exception&) {
    }
    return 0;
}
