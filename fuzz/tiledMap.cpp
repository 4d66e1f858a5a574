// Tile maps: the reader and the layout of every embedded tileset a layer draws.
// Seeds: tests/fixtures/tiled/*.json
#include "common/libs/tiled.h"
#include "engine/dataFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = "maps/fuzz.json";
    try {
        engine::Json raw =
            engine::parseData(std::string(reinterpret_cast<const char*>(data), size), name);
        // A map the reader refuses with a std::exception ends the run quietly; other failures
        // reach the fuzzer.
        nimbo::tiled::MapFile map = nimbo::tiled::readMap(raw, name);
        (void)map.pixelWidth();
        (void)map.pixelHeight();
        // Each grid's tileset number is used as an index as it stands, so this relies on readMap
        // giving only numbers within map.tilesets. External tilesets get no layout here.
        for (const nimbo::tiled::MapLayer& layer : map.layers)
            for (const nimbo::tiled::Grid& grid : layer.data)
                if (!map.tilesets[grid.tileset].external())
                    (void)nimbo::tiled::deckLayout(map, map.tilesets[grid.tileset], true, name);
    } catch (const std::exception&) {
    }
    return 0;
}
