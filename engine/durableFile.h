#pragma once
// Files that must survive a crash or a power loss at any moment.
#include <filesystem>
#include <string>

namespace engine {

// Replaces `file` with `contents` so that at every moment the file holds
// either its old or its new contents, complete: writes a temporary file
// beside it, flushes and fsyncs it, renames it over the file and fsyncs the
// folder. Returns false (the old file untouched, the temporary removed) and
// sets `error` to a message naming the file when any step fails.
bool writeFileDurably(const std::filesystem::path& file, const std::string& contents,
                      std::string* error = nullptr);

// Renames `from` to `to` and fsyncs the folder; false when the rename fails.
bool renameDurably(const std::filesystem::path& from, const std::filesystem::path& to);

} // namespace engine
