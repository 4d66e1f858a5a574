/*
 * Checks a parsed Tiled JSON map and rebuilds it as a MapFile. loadFile reads the document and
 * hands it to readMap, which takes the map's sizes, then the tilesets, then the layers; that order
 * matters because layers look up tilesets by tile id and need the map's height to turn rows and
 * objects upside down. Small typed getters fetch the fields, so a missing or mistyped one ends in
 * an Error naming the file and the place. deckLayout works on a finished MapFile and relies on
 * image fields checked while the layers were read.
 */
#include "common/libs/tiled.h"

#include "common/libs/bit.h"
#include "common/libs/safe.h"
#include "common/libs/util.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

namespace nimbo::tiled {

namespace {

// Errors name the file and, below it, where in the map the trouble is.
[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    // An empty place is left out together with its colon, so trouble in the map itself reads
    // "file: what" and trouble deeper down "file: layer 2: what".
    throw Error(file + ": " + (where.empty() ? "" : where + ": ") + what);
}

const Json& field(const Json& table, const char* key, const std::string& file,
                  const std::string& where) {
    if (!table.is_object()) fail(file, where, "not an object");
    auto it = table.find(key);
    if (it == table.end()) fail(file, where, std::string("missing \"") + key + "\"");
    return *it;
}

double number(const Json& table, const char* key, const std::string& file,
              const std::string& where) {
    const Json& value = field(table, key, file, where);
    if (!value.is_number()) fail(file, where, std::string("\"") + key + "\" is not a number");
    return value.get<double>();
}

// The largest size or count of the map's fields; twice it, and sums of two,
// still fit an int.
constexpr double kLargest = 1 << 24;

[[noreturn]] void tooLarge(const char* key, const std::string& file, const std::string& where) {
    fail(file, where, std::string("\"") + key + "\" is above " + std::to_string(int(kLargest)));
}

// Reads through a double, so 32 and 32.0 both pass while 0, -1 and 32.5 fail.
int positive(const Json& table, const char* key, const std::string& file,
             const std::string& where) {
    double value = number(table, key, file, where);
    // Range first: converting a number beyond int is undefined.
    if (!(value >= 1) || value != std::floor(value))
        fail(file, where, std::string("\"") + key + "\" is not a positive whole number");
    if (value > kLargest) tooLarge(key, file, where);
    return static_cast<int>(value);
}

// An optional field: the fallback when absent, else it must have the type.
std::string text(const Json& table, const char* key, const std::string& fallback,
                 const std::string& file, const std::string& where) {
    auto it = table.find(key);
    if (it == table.end()) return fallback;
    if (!it->is_string()) fail(file, where, std::string("\"") + key + "\" is not text");
    return it->get<std::string>();
}

bool flag(const Json& table, const char* key, bool fallback, const std::string& file,
          const std::string& where) {
    auto it = table.find(key);
    if (it == table.end()) return fallback;
    if (!it->is_boolean()) fail(file, where, std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

// Takes only values stored as unsigned integers, so 0 passes here but -1 and 2.0 fail.
int wholeOrZero(const Json& table, const char* key, const std::string& file,
                const std::string& where) {
    auto it = table.find(key);
    if (it == table.end()) return 0;
    if (!it->is_number_unsigned())
        fail(file, where, std::string("\"") + key + "\" is not a whole number");
    // Compared in 64 bits before narrowing, so a huge number is refused instead of wrapping to a
    // small one.
    if (it->get<std::uint64_t>() > std::uint64_t(kLargest)) tooLarge(key, file, where);
    return it->get<int>();
}

const Json& list(const Json& table, const char* key, const std::string& file,
                 const std::string& where) {
    const Json& value = field(table, key, file, where);
    if (!value.is_array()) fail(file, where, std::string("\"") + key + "\" is not a list");
    return value;
}

// The editor writes properties as a list of {name, type, value}; older exports
// as an object. Both become an object of name: value.
Json propertiesOf(const Json& table) {
    auto it = table.find("properties");
    // Absent and null both mean no properties. Every path returns an object, so callers need no
    // type check.
    if (it == table.end() || it->is_null()) return Json::object();
    if (it->is_object()) return *it;
    // For example [{"name": "solid", "value": true}] becomes {"solid": true}. Entries without a
    // text name are skipped, an entry without a value becomes null, and a repeated name keeps its
    // last value.
    Json result = Json::object();
    if (it->is_array())
        for (const Json& p : *it)
            if (p.is_object() && p.contains("name") && p["name"].is_string())
                result[p["name"].get<std::string>()] = p.value("value", Json());
    return result;
}

// Must not fail on a malformed layer, because readMap builds the label before it checks the layer.
std::string layerLabel(std::size_t index, const Json& layer) {
    std::string label = "layer " + std::to_string(index + 1);
    if (layer.is_object() && layer.contains("name") && layer["name"].is_string())
        label += " (\"" + layer["name"].get<std::string>() + "\")";
    return label;
}

// Needs firstgid to rise from one tileset to the next, since each range is closed from its
// successor's start. The ranges then do not overlap.
std::vector<Tileset> readTilesets(const Json& map, const std::string& file) {
    const Json& sets = list(map, "tilesets", file, "");
    std::vector<Tileset> result;
    for (std::size_t i = 0; i < sets.size(); ++i) {
        std::string where = "tileset " + std::to_string(i + 1);
        const Json& source = sets[i];
        Tileset tileset;
        tileset.firstIndex = static_cast<std::uint32_t>(positive(source, "firstgid", file, where));
        tileset.source = source;
        if (source.contains("tiles") && source["tiles"].is_array())
            for (const Json& tile : source["tiles"]) {
                // Tile ids inside a tileset are shifted to global ones: with firstgid 101, tile 5
                // is stored under 106.
                Json properties = propertiesOf(tile);
                if (tile.contains("id") && tile["id"].is_number_unsigned() && !properties.empty())
                    tileset.tileProperties[tileset.firstIndex + tile["id"].get<std::uint32_t>()] =
                        properties;
            }
        // The previous range ends just below this tileset unless its own tile count ended it
        // sooner. With starts 1 and 101, a count of 10 leaves the end at 10, so ids 11 to 100
        // belong to no tileset; a count of 200 is cut to 100.
        if (!result.empty()) {
            Tileset& previous = result.back();
            if (tileset.firstIndex <= previous.firstIndex)
                fail(file, where, "\"firstgid\" is not above the previous tileset's");
            if (!previous.lastIndex || *previous.lastIndex >= tileset.firstIndex)
                previous.lastIndex = tileset.firstIndex - 1;
        }
        // A tileset that gives its tile count holds no ids past its last tile.
        if (source.contains("tilecount") && source["tilecount"].is_number_unsigned() &&
            source["tilecount"].get<std::uint32_t>() > 0)
            tileset.lastIndex = tileset.firstIndex + source["tilecount"].get<std::uint32_t>() - 1;
        result.push_back(std::move(tileset));
    }
    return result;
}

// The image fields of an embedded tileset that a layer draws (one that no
// layer draws, such as a collection of images, needs none).
void checkImageFields(const Tileset& tileset, std::size_t index, const std::string& file) {
    if (tileset.external()) return;
    const std::string where = "tileset " + std::to_string(index + 1);
    const Json& source = tileset.source;
    for (const char* key : {"imagewidth", "imageheight", "tilewidth", "tileheight"})
        positive(source, key, file, where);
    for (const char* key : {"margin", "spacing", "columns"})
        wholeOrZero(source, key, file, where);
    if (!field(source, "image", file, where).is_string())
        fail(file, where, "\"image\" is not a file name");
}

// A cell's tile id without the editor's flag bits (32 down to 29), and its flips.
struct Cell {
    std::uint32_t id;
    bool xFlip, yFlip;
};
Cell splitCell(std::uint32_t raw) {
    // A double holds every 32-bit value exactly. Bits count from 1, so 32 is the top one:
    // 0x80000005 gives id 5 with xFlip set. The flips must be read before the loop clears their
    // bits.
    double value = raw;
    Cell cell{0, bit::isSet(32, value), bit::isSet(31, value)};
    for (int flag = 32; flag >= 29; --flag)
        value = bit::clear(flag, value);
    cell.id = static_cast<std::uint32_t>(value);
    return cell;
}

std::size_t tilesetFor(const std::vector<Tileset>& tilesets, std::uint32_t id,
                       const std::string& file) {
    // The first match is the only one, as the ranges do not overlap. Callers filter out 0, the
    // empty cell, which would match nothing and throw.
    for (std::size_t i = 0; i < tilesets.size(); ++i)
        if (tilesets[i].contains(id)) return i;
    throw Error(file + ": could not find tileset for tileId " + std::to_string(id));
}

std::vector<std::uint32_t> readCells(const MapFile& result, const Json& layer,
                                     const std::string& file, const std::string& where) {
    if (layer.contains("chunks")) fail(file, where, "infinite maps (chunks) are not supported");
    if (text(layer, "encoding", "csv", file, where) != "csv")
        fail(file, where, "layer data must be saved in the CSV format, not base64");
    const Json& data = list(layer, "data", file, where);
    std::size_t cells = static_cast<std::size_t>(result.width) * result.height;
    // An exact match is required because readTileLayer indexes the list by row and column without
    // further checks.
    if (data.size() != cells)
        fail(file, where,
             "\"data\" holds " + std::to_string(data.size()) + " cells, not " +
                 std::to_string(cells));
    std::vector<std::uint32_t> ids;
    ids.reserve(cells);
    for (const Json& cell : data) {
        if (!cell.is_number_unsigned() && !(cell.is_number_integer() && cell.get<long long>() >= 0))
            fail(file, where, "\"data\" holds a cell that is not a tile id");
        std::uint64_t id = cell.get<std::uint64_t>();
        if (id > 0xFFFFFFFFu) fail(file, where, "\"data\" holds a tile id above 32 bits");
        ids.push_back(static_cast<std::uint32_t>(id));
    }
    return ids;
}

// Goes over the cells twice: first to find the tilesets the layer draws, then to fill one grid for
// each. A layer without drawn cells is kept, with no grids.
void readTileLayer(MapFile& result, const Json& layer, const std::string& file,
                   const std::string& where) {
    std::vector<std::uint32_t> cells = readCells(result, layer, file, where);
    MapLayer out;
    out.name = text(layer, "name", "", file, where);
    out.opacity = layer.contains("opacity") ? number(layer, "opacity", file, where) : 1.0;
    out.properties = propertiesOf(layer);

    // Sorted and unique; the grids are pushed in this order, so a tileset's rank in the set is its
    // grid's index. With tilesets 0 and 2 in use, tileset 2 fills out.data[1].
    std::set<std::size_t> used;
    for (std::uint32_t raw : cells)
        if (std::uint32_t id = splitCell(raw).id)
            used.insert(tilesetFor(result.tilesets, id, file));
    for (std::size_t set : used)
        checkImageFields(result.tilesets[set], set, file);

    const int w = result.width, h = result.height;
    for (std::size_t set : used) {
        Grid grid;
        grid.tileset = set;
        grid.data.assign(h, std::vector<std::uint32_t>(w, 0));
        grid.xFlipData.assign(h, std::vector<bool>(w, false));
        grid.yFlipData.assign(h, std::vector<bool>(w, false));
        out.data.push_back(std::move(grid));
    }
    // The map's rows run from the top; ours from the bottom.
    for (int mapRow = 0; mapRow < h; ++mapRow) {
        // In a map 10 rows high, map row 0 becomes row 9.
        int row = h - 1 - mapRow;
        for (int col = 0; col < w; ++col) {
            Cell cell = splitCell(cells[static_cast<std::size_t>(mapRow) * w + col]);
            std::uint32_t id = cell.id;
            if (!id) continue;
            std::size_t set = tilesetFor(result.tilesets, id, file);
            Grid& grid = out.data[std::distance(used.begin(), used.find(set))];
            grid.data[row][col] = id;
            grid.xFlipData[row][col] = cell.xFlip;
            grid.yFlipData[row][col] = cell.yFlip;
            const auto& props = result.tilesets[set].tileProperties;
            // The row is already turned, so y is measured from the map's bottom: with tiles of 32
            // pixels, column 3 of row 2 gives x 96 and y 64.
            if (auto p = props.find(id); p != props.end())
                result.tiles.push_back({out.name, double(result.tileWidth) * col,
                                        double(result.tileHeight) * row, p->second});
        }
    }
    result.layers.push_back(std::move(out));
}

void readObjectLayer(MapFile& result, const Json& layer, const std::string& file,
                     const std::string& where) {
    const Json& objects = list(layer, "objects", file, where);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::string at = where + ", object " + std::to_string(i + 1);
        Json object = objects[i];
        double x = number(object, "x", file, at);
        double y = number(object, "y", file, at);
        double height = number(object, "height", file, at);
        object["x"] = x;
        // Takes y as the top edge measured downwards and yields the bottom edge measured upwards:
        // in a map 320 pixels high, an object with y 32 and height 64 gets 320 - 32 - 64 = 224.
        object["y"] = result.pixelHeight() - y - height;
        result.objects.push_back(std::move(object));
    }
}

} // namespace

bool Tileset::external() const {
    return source.is_object() && source.contains("source");
}

std::string Tileset::name() const {
    if (source.contains("name") && source["name"].is_string())
        return source["name"].get<std::string>();
    if (external() && source["source"].is_string()) return source["source"].get<std::string>();
    // The last resort uses the first index, not the position: a nameless tileset starting at 101
    // is called "tileset 101".
    return "tileset " + std::to_string(firstIndex);
}

bool Tileset::contains(std::uint32_t id) const {
    return id >= firstIndex && (!lastIndex || id <= *lastIndex);
}

MapFile readMap(const Json& map, const std::string& file) {
    MapFile result;
    if (!map.is_object()) fail(file, "", "not a map (an object with layers and tilesets)");
    result.map = map;
    result.width = positive(map, "width", file, "");
    result.height = positive(map, "height", file, "");
    result.tileWidth = positive(map, "tilewidth", file, "");
    result.tileHeight = positive(map, "tileheight", file, "");
    // Each size alone fits an int, but pixelWidth and pixelHeight multiply two of them as ints, so
    // the products are tested here as doubles: 65536 tiles of 32768 pixels make 2147483648 and are
    // refused.
    if (double(result.width) * result.tileWidth > 2147483647.0 ||
        double(result.height) * result.tileHeight > 2147483647.0)
        fail(file, "",
             "the map is too large: " + std::to_string(result.width) + " x " +
                 std::to_string(result.height) + " tiles of " + std::to_string(result.tileWidth) +
                 " x " + std::to_string(result.tileHeight) + " pixels");
    result.tilesets = readTilesets(map, file);
    const Json& layers = list(map, "layers", file, "");
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const Json& layer = layers[i];
        std::string where = layerLabel(i, layer);
        const Json& type = field(layer, "type", file, where);
        // The result is dropped: the call is there for its check, so a name that is not text fails
        // on hidden layers and on those of other types too.
        text(layer, "name", "", file, where);
        if (!flag(layer, "visible", true, file, where)) continue;
        // Layers of any other type are passed over without an error.
        if (type == "tilelayer")
            readTileLayer(result, layer, file, where);
        else if (type == "objectgroup")
            readObjectLayer(result, layer, file, where);
    }
    return result;
}

MapFile loadFile(const std::string& filename) {
    util::affirmFile(filename);
    return readMap(safe::dofile(filename), filename);
}

// Needs an embedded tileset whose image fields were checked by readTileLayer: required fields are
// read here without a test.
DeckLayout deckLayout(const MapFile& map, const Tileset& tileset, bool useBleed,
                      const std::string& mapFile) {
    const Json& s = tileset.source;
    const double bleed = useBleed ? 1 : 0;
    const double imageW = s["imagewidth"].get<double>(), imageH = s["imageheight"].get<double>();
    const int tileW = s["tilewidth"].get<int>(), tileH = s["tileheight"].get<int>();
    const int margin = s.value("margin", 0), spacing = s.value("spacing", 0);

    DeckLayout layout;
    std::filesystem::path folder = std::filesystem::path(mapFile).parent_path();
    // Joined and normalised as text, without touching the disk: for "maps/level.json" the image
    // "../img/tiles.png" gives "img/tiles.png".
    layout.image = (folder / s["image"].get<std::string>()).lexically_normal().string();
    // A missing or zero count is worked out from the image. Adding one spacing makes up for the
    // last tile, which has none after it: width 173, margin 2, spacing 1 and tiles of 16 give (173
    // - 4 + 1) / 17 = 10.
    layout.columns = s.value("columns", 0) > 0
                         ? s["columns"].get<int>()
                         : (static_cast<int>(imageW) - 2 * margin + spacing) / (tileW + spacing);
    layout.rows = (static_cast<int>(imageH) - 2 * margin + spacing) / (tileH + spacing);
    layout.cellWidth = (tileW + spacing + 2 * bleed) / imageW;
    layout.cellHeight = (tileH + spacing + 2 * bleed) / imageH;
    layout.offsetX = (margin + bleed) / imageW;
    layout.offsetY = (margin + bleed) / imageH;
    layout.tileWidth = map.tileWidth / imageW;
    layout.tileHeight = map.tileHeight / imageH;
    return layout;
}

} // namespace nimbo::tiled

NIMBO_MODULE("common.libs.tiled") {}
