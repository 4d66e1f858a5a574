#pragma once
// TiledMap: a Group that shows a map of the Tiled map editor as tile-grid
// props, one per layer and tileset, inside an offset group that puts the map's
// bottom-left corner on the bottom edge of the screen, centred across.
#include "common/libs/tiled.h"
#include "common/objects/group.h"
#include "common/objects/prop.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nimbo {

class TiledMap : public Group {
  public:
    // What newTiledMap makes: a decorated tile map.
    static std::shared_ptr<TiledMap> create(Context& context);

    // Tileset images (as the map names them) whose grids getProps leaves out.
    void addIgnoredTexture(const std::string& filename);
    void addIgnoredTextures(const std::vector<std::string>& filenames);
    // One prop per map layer and tileset used in it, in the offset group, for
    // the caller to put on layers. With useBleed every tile of the images is
    // taken to have a 1-pixel border. Raises `file not found "IMAGE"` for a
    // missing tileset image; a tileset kept in a separate file is warned about
    // and left out (the map holds no image for it).
    std::vector<std::shared_ptr<Prop>> getProps(bool useBleed);
    // The map's world rectangle; none before load.
    std::optional<engine::Rect> getCameraFitterBounds() const;
    // The map table; null before load.
    const Json* getMapData() const;
    // Width and height in pixels (world units); none before load.
    std::optional<double> getMapHeight() const;
    std::optional<double> getMapWidth() const;
    const std::vector<tiled::MapLayer>& getMapLayers() const;
    // The objects with the offset group's location added to x and y.
    std::vector<Json> getMapObjects() const;
    const std::vector<tiled::TileWithProperties>& getTilesWithProperties() const;
    // Reads the map file and places the offset group. Errors name the file.
    void load(const std::string& filename);

    std::shared_ptr<Group> getOffsetGroup() const { return mOffset; }

  private:
    std::shared_ptr<Prop> gridProp(Context& context, const tiled::MapLayer& layer,
                                   const tiled::Grid& grid, bool useBleed);

    std::set<std::string> mIgnored;
    std::optional<tiled::MapFile> mMap;
    std::string mFile;
    std::shared_ptr<Group> mOffset;
};

inline const FactoryMethod<TiledMap> newTiledMap{"newTiledMap"};

} // namespace nimbo
