#pragma once
// Renders a manifest's images with librsvg and lays them into one atlas image.
#include "system/artExporter/manifest.h"
#include "system/artExporter/packer.h"

#include <filesystem>
#include <string>
#include <vector>

namespace artexport {

// Runs a program with arguments; throws naming `dataName` when it fails.
void runProgram(const std::vector<std::string>& args, const std::string& dataName);

// The pixel size at which an image goes into the atlas.
std::pair<int, int> pixelSize(const Image& image);

// Renders every image of `order` into `workDir` (rsvg-convert) and packs them.
Packing renderAndPack(const Manifest& manifest, const std::vector<std::string>& order,
                      const std::filesystem::path& workDir);

// Composes the rendered images into the atlas, turning the turned ones a
// quarter turn clockwise, and writes it as PNG to every path of `outputs`.
void writeAtlas(const Manifest& manifest, const std::vector<std::string>& order,
                const Packing& packing, const std::filesystem::path& workDir,
                const std::vector<std::filesystem::path>& outputs);

} // namespace artexport
