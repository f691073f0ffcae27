// Stamps of files on disk, and where a save through symbolic links must write.
#include "core/document/file_stamp.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

namespace quorvel {

namespace {

FileStamp StampOf(const struct stat& info)
{
    return FileStamp{true, static_cast<std::uint64_t>(info.st_size),
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
        static_cast<std::uint64_t>(info.st_ino)};
}

// As many links as the system itself follows before it gives up (Linux's limit).
constexpr int kMaxLinks = 40;

} // namespace

FileStamp ReadFileStamp(const std::filesystem::path& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? StampOf(info) : FileStamp{};
}

FileStamp ReadFileStamp(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? StampOf(info) : FileStamp{};
}

int ResolveSaveTarget(const std::filesystem::path& path, std::filesystem::path* target)
{
    std::filesystem::path current = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            // Nothing there yet: the save makes it (a missing folder fails later, with its reason).
            if (errno != ENOENT)
                return errno;
            *target = current;
            return 0;
        }
        if (!S_ISLNK(info.st_mode)) {
            *target = current;
            return 0;
        }
        std::string next(std::max<std::size_t>(static_cast<std::size_t>(info.st_size), PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(current.c_str(), next.data(), next.size());
        if (length < 0)
            return errno;
        if (static_cast<std::size_t>(length) >= next.size())
            return ENAMETOOLONG;
        next.resize(static_cast<std::size_t>(length));
        // A relative link is relative to the folder it stands in. Not normalised: the system resolves
        // "..", after linked folders, as it would when following the link itself.
        const std::filesystem::path step(next);
        current = step.is_absolute() ? step : current.parent_path() / step;
    }
    return ELOOP;
}

} // namespace quorvel
