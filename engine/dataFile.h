#pragma once
// Data files: JSON documents (comments allowed), parsed and never executed.
#include <filesystem>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace engine {

using Json = nlohmann::json;

// The deepest nesting of lists and tables a data file may have.
inline constexpr int kMaxDataDepth = 256;

// Reads and parses a data file. Throws std::runtime_error whose message names
// the file: "cannot open FILE: No such file or directory", or
// "FILE: parse error at line L, column C: ...".
Json readDataFile(const std::filesystem::path& file);

// Parses text as a data file's contents; `name` is used in error messages.
// A document nested deeper than kMaxDataDepth is refused: "NAME: nested
// deeper than 256 levels".
Json parseData(const std::string& text, const std::string& name);

// A value as JSON text for an error message, cut short after `limit`
// characters (with "...").
std::string shortDump(const Json& value, std::size_t limit = 60);
std::string shortText(const std::string& text, std::size_t limit = 60);

// Reads a whole file as bytes; throws naming the file.
std::string readFile(const std::filesystem::path& file);

// Writes a whole file atomically (a temporary beside it, then a rename).
// Returns false, leaving any old file untouched, when it cannot be written.
bool writeFileAtomically(const std::filesystem::path& file, const std::string& contents);

} // namespace engine
