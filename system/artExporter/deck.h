#pragma once
// Builds the exported animation data of a manifest once its atlas is packed,
// and checks written data against what the manifest declares.
#include "system/artExporter/manifest.h"
#include "system/artExporter/packer.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace artexport {

using OrderedJson = nlohmann::ordered_json;

// The images in the order their atlas rectangles take: first use by a piece.
// Throws, naming the data file, when an image is used by no piece.
std::vector<std::string> imageOrder(const Manifest& manifest);

// The whole data file (sheet or animation form) for an atlas of
// packing.width x packing.height pixels holding imageOrder's images.
OrderedJson buildDataFile(const Manifest& manifest, const std::vector<std::string>& order,
                          const Packing& packing);

// Checks a data file as read back against the manifest: form, texture,
// header, frame list, declared counts and that every index lies in range.
// Throws std::runtime_error naming the data file at the first disagreement.
void checkDataFile(const Manifest& manifest, const nlohmann::json& data);

} // namespace artexport
