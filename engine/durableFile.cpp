/*
 * Replaces files by writing a temporary beside the target, syncing it and renaming it over. The
 * order matters: the contents reach the disk before the name points at them, and the folder is
 * synced last so that the rename itself lasts. Failures come back as false, with a text made from
 * errno where the caller passed a string.
 */
#include "engine/durableFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

std::filesystem::path folderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    // A bare name such as save.json has an empty parent, which means the working folder.
    return folder.empty() ? std::filesystem::path(".") : folder;
}

bool syncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

bool fail(std::string* error, const std::filesystem::path& file, const char* step) {
    if (error) *error = file.string() + ": " + step + ": " + std::strerror(errno);
    return false;
}

} // namespace

bool writeFileDurably(const std::filesystem::path& file, const std::string& contents,
                      std::string* error) {
    std::filesystem::path temp = file;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail(error, temp, "cannot create");
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            // The message is made before close and unlink, which may change errno.
            fail(error, temp, "cannot write");
            ::close(fd);
            ::unlink(temp.c_str());
            return false;
        }
        // A write may take only part: 4 of 10 bytes leaves 6 for the next round.
        data += written;
        left -= std::size_t(written);
    }
    if (::fsync(fd) != 0) {
        fail(error, temp, "cannot sync");
        ::close(fd);
        ::unlink(temp.c_str());
        return false;
    }
    // Some write errors show up only at close, so it is checked before the rename.
    if (::close(fd) != 0) {
        fail(error, temp, "cannot close");
        ::unlink(temp.c_str());
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        fail(error, file, "cannot replace");
        ::unlink(temp.c_str());
        return false;
    }
    if (!syncFolder(folderOf(file))) return fail(error, folderOf(file), "cannot sync folder");
    return true;
}

bool renameDurably(const std::filesystem::path& from, const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) return false;
    return syncFolder(folderOf(to));
}

} // namespace engine
