#pragma once
// A contact sheet for review: every sprite of a data file, drawn from the
// written data and atlas exactly as the reader maps them, with its number.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace artexport {

// Writes `workDir`/contact.svg (drawing `workDir`/atlas.png) and renders it
// to `output` with rsvg-convert.
void writeContactSheet(const std::string& dataName, const nlohmann::json& data,
                       const std::filesystem::path& workDir, const std::filesystem::path& output);

} // namespace artexport
