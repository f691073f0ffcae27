#pragma once

#include <cstdint>
#include <filesystem>

namespace quorvel {

// What tells one version of a file from another without reading it: its size, when it was last
// written (to the nanosecond) and which file it is (another program's atomic save makes a new one).
// Through symbolic links, the file they lead to.
struct FileStamp {
    bool exists = false;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; // since the epoch
    std::uint64_t inode = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` now; one that does not exist when there is none (or it cannot be
// looked at).
FileStamp ReadFileStamp(const std::filesystem::path& path);

// The stamp of an open file.
FileStamp ReadFileStamp(int fd);

// The file a save to `path` must replace: `path` itself, or, when it is a symbolic link, the file at
// the end of its chain of links, which need not exist yet. Returns 0, or the system's error (ELOOP
// for a chain that goes round).
int ResolveSaveTarget(const std::filesystem::path& path, std::filesystem::path* target);

} // namespace quorvel
