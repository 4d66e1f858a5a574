#pragma once
// Data files: JSON documents (comments allowed), parsed and never executed.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

using Json = nlohmann::json;

// Reads and parses a data file. Throws std::runtime_error whose message names
// the file: "cannot open FILE: No such file or directory", or
// "FILE: parse error at line L, column C: ...".
Json readDataFile(const std::filesystem::path& file);

// Parses text as a data file's contents; `name` is used in error messages.
Json parseData(const std::string& text, const std::string& name);

// Reads a whole file as bytes; throws naming the file.
std::string readFile(const std::filesystem::path& file);

// Writes a whole file atomically (a temporary beside it, then a rename).
// Returns false, leaving any old file untouched, when it cannot be written.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& contents);

} // namespace engine
