/*
 * Turns a tile map file into props. load() reads the file and makes an offset group under the map;
 * getProps() then builds props for the tile grids and hangs them on that group. The offset centres
 * the map on x = 0 with its bottom edge at y = -320, and the bounds and object queries work in
 * those shifted coordinates. Before a load and after destroy, the queries give null or empty
 * results.
 */
#include "common/objects/tiledMap.h"

#include "common/libs/log.h"
#include "common/libs/util.h"
#include "common/objects/contextMgr.h"
#include "engine/tileGridDeck.h"

#include <nlohmann/json.hpp>

namespace nimbo {

namespace {
// The map's bottom edge lies on the screen's.
constexpr double kBottom = -320;
} // namespace

std::shared_ptr<TiledMap> TiledMap::create(Context& context) {
    auto map = std::make_shared<TiledMap>();
    decorateGroupChild(*map);
    decorateTransform(context, *map);
    decorateDragObject(*map);
    TiledMap& m = *map;
    m.getClassName.override([](const auto&) { return std::string("tiled map"); });
    // Resetting mMap is what makes the later queries answer as if nothing had been loaded. The
    // capture by reference is valid because the function lives inside the map object.
    m.destroy.override([&m](const Op<void()>::Super& super) {
        super();
        // As a group: forget the children without destroying them.
        for (const auto& child : m.getChildren())
            m.removeChild(*child);
        m.mIgnored.clear();
        m.mMap.reset();
        m.mFile.clear();
        m.mOffset.reset();
    });
    return map;
}

void TiledMap::addIgnoredTexture(const std::string& filename) {
    mIgnored.insert(filename);
}

void TiledMap::addIgnoredTextures(const std::vector<std::string>& filenames) {
    for (const std::string& f : filenames)
        addIgnoredTexture(f);
}

void TiledMap::load(const std::string& filename) {
    if (destroyed()) return;
    Context* context = this->context();
    // The context is needed below to make the offset group.
    if (!context) throw Error("TiledMap::load: the tile map was not made through a context");
    // Read first: a map that fails to load leaves the one loaded before in place.
    tiled::MapFile read = tiled::loadFile(filename);
    mFile = filename;
    mMap = std::move(read);
    // Detaches the previous offset group, so props made from the earlier map no longer follow this
    // object.
    if (mOffset) mOffset->clearGroup();
    mOffset = newGroup(*context);
    mOffset->setGroup(std::static_pointer_cast<Group>(shared_from_this()));
    // A map 640 pixels wide is placed at x = -320, so it spans -320 to 320.
    mOffset->setLoc(-mMap->pixelWidth() / 2.0, kBottom);
}

// Builds new props on every call, in layer order. Each grid refers to a single tileset, so a layer
// using two tilesets gives two props.
std::vector<std::shared_ptr<Prop>> TiledMap::getProps(bool useBleed) {
    std::vector<std::shared_ptr<Prop>> props;
    if (!mMap || destroyed()) return props;
    for (const tiled::MapLayer& layer : mMap->layers) {
        for (const tiled::Grid& grid : layer.data) {
            const tiled::Tileset& tileset = mMap->tilesets[grid.tileset];
            // Tested before the image name is read, so an external tileset prints its warning on
            // each call and never reaches the lookup below.
            if (tileset.external()) {
                print("WARNING: tileset \"" + tileset.name() + "\" of " + mFile +
                      " is kept in a separate file; import it into the map before the export. "
                      "Its tiles are not shown.");
                continue;
            }
            // The name must match the spelling in the map data exactly.
            if (mIgnored.count(tileset.source["image"].get<std::string>())) continue;
            props.push_back(gridProp(*context(), layer, grid, useBleed));
        }
    }
    return props;
}

std::shared_ptr<Prop> TiledMap::gridProp(Context& context, const tiled::MapLayer& layer,
                                         const tiled::Grid& grid, bool useBleed) {
    const tiled::Tileset& tileset = mMap->tilesets[grid.tileset];
    tiled::DeckLayout l = tiled::deckLayout(*mMap, tileset, useBleed, mFile);
    util::affirmFile(l.image);
    auto texture = propTextureLoader()(context, l.image);
    engine::TileLayout layout{l.columns, l.rows,    l.cellWidth, l.cellHeight,
                              l.offsetX, l.offsetY, l.tileWidth, l.tileHeight};
    auto deck = context.newRaw<engine::TileGridDeck>("tile deck", texture, layout);

    auto cells = context.newRaw<engine::TileGrid>("grid");
    const int w = mMap->width, h = mMap->height;
    cells->setSize(w, h, mMap->tileWidth, mMap->tileHeight);
    for (int row = 0; row < h; ++row) {
        for (int col = 0; col < w; ++col) {
            // Zero marks an empty cell. Other ids count across the whole map, while the deck
            // counts from 1 within its tileset: with firstIndex 101, id 105 becomes tile 5. The
            // data is indexed by row first, but the grid calls take the column first.
            std::uint32_t id = grid.data[row][col];
            if (!id) continue;
            cells->setTile(col, row, int(id - tileset.firstIndex + 1));
            cells->setFlags(col, row, grid.xFlipData[row][col], grid.yFlipData[row][col]);
        }
    }
    deck->setGrid(cells);

    auto prop = newProp(context);
    prop->setDeck(deck);
    // Hanging the prop on the offset group gives it the centring shift and lets it move with the
    // map.
    prop->setGroup(mOffset);
    if (layer.opacity != 1) prop->setAlpha(layer.opacity);
    return prop;
}

// Uses only the map's size, not this object's own location or scale. A map of 640 by 480 pixels
// gives -320, -320 to 320, 160.
std::optional<engine::Rect> TiledMap::getCameraFitterBounds() const {
    if (!mMap) return std::nullopt;
    double xMin = -mMap->pixelWidth() / 2.0, yMin = kBottom;
    return engine::Rect{xMin, yMin, xMin + mMap->pixelWidth(), yMin + mMap->pixelHeight()};
}

const Json* TiledMap::getMapData() const {
    // The pointer leads into the loaded map, so it must not be kept past destroy.
    return mMap ? &mMap->map : nullptr;
}

std::optional<double> TiledMap::getMapHeight() const {
    if (!mMap) return std::nullopt;
    return mMap->pixelHeight();
}

std::optional<double> TiledMap::getMapWidth() const {
    if (!mMap) return std::nullopt;
    return mMap->pixelWidth();
}

const std::vector<tiled::MapLayer>& TiledMap::getMapLayers() const {
    // A static empty list gives the returned reference something that outlives the call.
    static const std::vector<tiled::MapLayer> none;
    return mMap ? mMap->layers : none;
}

std::vector<Json> TiledMap::getMapObjects() const {
    if (!mMap) return {};
    // A copy each time: asking twice does not move the objects twice.
    std::vector<Json> objects = mMap->objects;
    // Moves the objects into the same space as the props: in a map 640 pixels wide, x = 100
    // becomes -220.
    engine::Vec2 offset = mOffset ? mOffset->getLoc() : engine::Vec2{};
    for (Json& object : objects) {
        object["x"] = object["x"].get<double>() + offset.x;
        object["y"] = object["y"].get<double>() + offset.y;
    }
    return objects;
}

const std::vector<tiled::TileWithProperties>& TiledMap::getTilesWithProperties() const {
    static const std::vector<tiled::TileWithProperties> none;
    return mMap ? mMap->tiles : none;
}

NIMBO_MODULE("common.objects.tiledMap") {
    contextMgr.registerFactoryMethod(newTiledMap, TiledMap::create);
}

} // namespace nimbo
