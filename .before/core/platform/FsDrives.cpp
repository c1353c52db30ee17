// "Drives" are mount points: "/" and the real file systems of the mount
// table, with their type, label, size and free space.
#include "platform/FsError.h"
#include "platform/FsMountInfo.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <vector>

namespace {

constexpr char kMountTable[] = "/proc/self/mountinfo";
constexpr char kLabelDirectory[] = "/dev/disk/by-label";

// Reads the whole table at once. If the file cannot be opened, the text is empty and no mounts
// come back.
std::vector<FsMount> ReadMounts()
{
    std::ifstream in(kMountTable, std::ios::binary);
    std::string text { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    return FsParseMountInfo(text);
}

// Only directories: containers bind single files (/etc/hosts) too. Never
// waits for a network file system or wakes an automounter.
bool IsDirectory(const std::string& path)
{
    struct statx info { };
    return statx(AT_FDCWD, path.c_str(), AT_NO_AUTOMOUNT | AT_STATX_DONT_SYNC, STATX_TYPE, &info)
        == 0
        && S_ISDIR(info.stx_mode);
}

// "/" is always first. A later mount point is added once, at its first line that passes
// FsIsUserMount and names a directory, so a point mounted over several times is not repeated.
std::vector<std::string> DriveList()
{
    std::vector<std::string> drives { "/" };
    for (const FsMount& mount : ReadMounts()) {
        bool known = std::find(drives.begin(), drives.end(), mount.mountPoint) != drives.end();
        if (!known && FsIsUserMount(mount) && IsDirectory(mount.mountPoint))
            drives.push_back(mount.mountPoint);
    }
    return drives;
}

// Copies text into a field of `size` bytes, cut at a character boundary.
void CopyField(char* field, size_t size, const std::string& text)
{
    // Takes size - 1 to leave room for the NUL, so `size` must be at least 1. It then backs off
    // over UTF-8 continuation bytes so no character is split: "é" (C3 A9) in a 2-byte field starts
    // at length 1, and text[1] is a continuation byte, so the length drops to 0.
    size_t length = std::min(text.size(), size - 1);
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    memcpy(field, text.data(), length);
    field[length] = '\0';
}

// Rereads the mount table on each call and returns the type of the first mount with this device,
// or an empty string.
std::string FsTypeOf(dev_t device)
{
    for (const FsMount& mount : ReadMounts()) {
        if (mount.device == device)
            return mount.fsType;
    }
    return {};
}

// The by-label link whose block device holds the file system.
std::string LabelOf(dev_t device)
{
    // closedir runs on every return path when `dir` goes.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(kLabelDirectory), closedir);
    if (dir == nullptr)
        return {};
    while (const dirent* item = readdir(dir.get())) {
        std::string link = std::string(kLabelDirectory) + "/" + item->d_name;
        struct stat info { };
        // Skips names starting with '.'. stat follows each by-label link to the block device node
        // it points at.
        if (item->d_name[0] != '.' && stat(link.c_str(), &info) == 0 && S_ISBLK(info.st_mode)
            && info.st_rdev == device)
            return FsDecodeLabel(item->d_name);
    }
    return {};
}

// Block counts in 32 bits: a large file system gets larger clusters.
void StoreSizes(const struct statvfs& stats, FsDiskInfo& info)
{
    uint64_t cluster = stats.f_frsize != 0 ? stats.f_frsize : stats.f_bsize;
    uint64_t total = stats.f_blocks;
    uint64_t available = stats.f_bavail;
    // Doubles the cluster and halves both counts until the total fits in 32 bits, keeping the byte
    // totals about equal. With 4096-byte blocks and 2^33 blocks, one step gives 8192 and 2^32,
    // which is still too big, and a second gives 16384 and 2^31.
    while (total > UINT32_MAX && cluster <= UINT32_MAX / 2) {
        cluster *= 2;
        total /= 2;
        available /= 2;
    }
    info.clusterSize = static_cast<uint32_t>(cluster);
    // If the cluster cannot double further, the counts are clamped to UINT32_MAX.
    info.totalClusters = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    info.freeClusters = static_cast<uint32_t>(std::min<uint64_t>(available, UINT32_MAX));
}

} // namespace

char* FsGetDrives()
{
    std::string list;
    // Each drive is followed by its own NUL. The extra NUL written below ends the list with an
    // empty string, so "/" alone becomes "/\0\0".
    for (const std::string& drive : DriveList())
        list.append(drive).push_back('\0');
    auto* drives = static_cast<char*>(malloc(list.size() + 1));
    if (drives == nullptr) {
        KeSetError(KeErr::NotEnoughMemory);
        return nullptr;
    }
    memcpy(drives, list.data(), list.size());
    drives[list.size()] = '\0';
    // Success clears the thread's error code, as FsSucceed does.
    KeSetError(0);
    return drives;
}

int FsFreeDrives(char* drives)
{
    // The list came from malloc, so free releases it. free accepts null.
    free(drives);
    return FsSucceed();
}

int FsGetDiskInfo(const char* path, FsDiskInfo* info)
{
    if (path == nullptr || info == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    *info = FsDiskInfo {};
    struct statvfs stats { };
    struct stat where { };
    // statvfs supplies the sizes. stat supplies the device number that links the path to its
    // mount-table line and its label.
    if (statvfs(path, &stats) != 0 || stat(path, &where) != 0)
        return FsFail(path, errno);
    CopyField(info->fileSystem, sizeof info->fileSystem, FsTypeOf(where.st_dev));
    CopyField(info->volumeLabel, sizeof info->volumeLabel, LabelOf(where.st_dev));
    StoreSizes(stats, *info);
    return FsSucceed();
}
