// Exported animation data: every deck record filled and measured, and the
// frames of an animation as a curve.
// Seeds: tests/fixtures/anim/*.fla build/resources/*.fla build/resources/*/*.fla
#include "common/libs/flash.h"
#include "engine/dataFile.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = "resources/fuzz.fla";
    try {
        engine::Json file =
            engine::parseData(std::string(reinterpret_cast<const char*>(data), size), name);
        try {
            (void)nimbo::flash::atlasOf(file, name);
        } catch (const std::exception&) {
        }
        for (const engine::Json* record : nimbo::flash::deckRecords(file, name)) {
            engine::AnimDeck deck;
            nimbo::flash::fillDeck(deck, *record, name);
            for (int i = 1; i <= deck.spriteCount(); ++i)
                (void)deck.bounds(i);
        }
        if (nimbo::flash::isAnimation(file)) nimbo::flash::buildFrameCurve(file, name);
    } catch (const std::exception&) {
    }
    return 0;
}
