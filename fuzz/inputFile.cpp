// The --input file: a list of timed inputs.
// Seeds: tests/fixtures/input/*.json
#include "engine/inputFile.h"
#include "engine/dataFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        engine::Json document =
            engine::parseData(std::string(reinterpret_cast<const char*>(data), size), "in.json");
        engine::parseInputEntries(document, "in.json");
    } catch (const std::exception&) {
    }
    return 0;
}
