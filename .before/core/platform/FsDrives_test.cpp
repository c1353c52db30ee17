// Mount points as drives: the mount table, which mounts count, and the
// disk information of one.
#include "platform/FsMountInfo.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

TEST(FsMountInfo, ParsesLinesWithOptionalFieldsAndEscapes)
{
    // The garbage line is dropped because it has fewer than six fields. The no-dash line is
    // dropped because it has no "-" separator. That leaves four mounts. The second line has
    // optional fields before the dash. The last line stops after its type, so its source is empty.
    const char* table = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                        "28 1 254:0 / / rw shared:1 master:2 - ext4 /dev/vda rw\n"
                        "garbage line\n"
                        "40 28 8:17 / /media/My\\040Disk\\134x rw - vfat /dev/sdb1 rw\n"
                        "41 28 8:18 / /mnt/no-dash rw vfat /dev/sdb2\n"
                        "42 28 0:50 / /mnt/nosource rw - tmpfs";
    std::vector<FsMount> mounts = FsParseMountInfo(table);
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].mountPoint, "/proc");
    EXPECT_EQ(mounts[1].fsType, "ext4");
    EXPECT_EQ(mounts[1].source, "/dev/vda");
    EXPECT_EQ(mounts[1].device, makedev(254, 0));
    // "\040" decodes to a blank and "\134" to a backslash.
    EXPECT_EQ(mounts[2].mountPoint, "/media/My Disk\\x");
    EXPECT_EQ(mounts[2].device, makedev(8, 17));
    EXPECT_EQ(mounts[3].source, "");
}

TEST(FsMountInfo, EscapesNeedThreeOctalDigits)
{
    EXPECT_EQ(FsDecodeMountField("a\\040b"), "a b");
    // Fewer than three digits, or a digit 8, leave the backslash and the text as they are. A
    // label's "\x" needs two hex digits after it.
    EXPECT_EQ(FsDecodeMountField("a\\04"), "a\\04");
    EXPECT_EQ(FsDecodeMountField("a\\089"), "a\\089");
    EXPECT_EQ(FsDecodeLabel("My\\x20Disk\\x2"), "My Disk\\x2");
}

TEST(FsMountInfo, KeepsTheFileSystemsUsersKeepFilesOn)
{
    // "/devices" is kept because only /dev itself and paths below it count as inside /dev. A tmpfs
    // at /run is dropped, while one at /mnt/ram is kept.
    struct Case {
        const char* mountPoint;
        const char* fsType;
        bool kept;
    } cases[] = {
        { "/", "overlay", true },
        { "/home", "ext4", true },
        { "/tmp", "tmpfs", true },
        { "/dev/shm", "tmpfs", true },
        { "/run/media/ann/USB", "vfat", true },
        { "/mnt/ram", "tmpfs", true },
        { "/proc", "proc", false },
        { "/sys/fs/cgroup", "tmpfs", false },
        { "/sys/fs/cgroup/cpu", "cgroup", false },
        { "/dev", "devtmpfs", false },
        { "/dev/pts", "devpts", false },
        { "/dev/hugepages", "hugetlbfs", false },
        { "/run", "tmpfs", false },
        { "/run/user/1000", "tmpfs", false },
        { "/run/user/1000/gvfs", "fuse.gvfsd-fuse", false },
        { "/snap/core/123", "squashfs", false },
        { "/proc/sys/fs/binfmt_misc", "autofs", false },
        { "/devices", "ext4", true },
    };
    for (const Case& c : cases) {
        // FsIsUserMount reads only mountPoint and fsType. The device and source here do not affect
        // the result.
        FsMount mount { 0, c.mountPoint, c.fsType, "x" };
        EXPECT_EQ(FsIsUserMount(mount), c.kept) << c.mountPoint << " " << c.fsType;
    }
}

TEST(FsDrives, ListStartsWithTheRootAndEndsEmpty)
{
    char* drives = FsGetDrives();
    ASSERT_NE(drives, nullptr);
    std::vector<std::string> list;
    // Walks the NUL-separated list up to the empty string that ends it.
    for (const char* drive = drives; *drive != '\0'; drive += strlen(drive) + 1)
        list.emplace_back(drive);
    FsFreeDrives(drives);
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list[0], "/");
    for (const std::string& drive : list) {
        EXPECT_NE(drive.rfind("/proc", 0), 0u) << drive;
        EXPECT_NE(drive.rfind("/sys", 0), 0u) << drive;
        EXPECT_EQ(std::count(list.begin(), list.end(), drive), 1) << drive;
    }
}

TEST(FsDrives, DiskInfoOfTheRoot)
{
    FsDiskInfo info;
    // The 0x55 fill shows that FsGetDiskInfo clears the struct and NUL-terminates both text fields
    // itself.
    memset(&info, 0x55, sizeof info);
    ASSERT_EQ(FsGetDiskInfo("/", &info), 0);
    EXPECT_GT(strlen(info.fileSystem), 0u);
    EXPECT_LT(strlen(info.volumeLabel), sizeof info.volumeLabel);
    EXPECT_GT(info.clusterSize, 0u);
    EXPECT_GT(info.totalClusters, 0u);
    EXPECT_LE(info.freeClusters, info.totalClusters);

    // A missing name in an existing directory maps to FileNotFound, not PathNotFound.
    EXPECT_EQ(FsGetDiskInfo("/missing-vantor-test", &info), -1);
    EXPECT_EQ(KeGetError(), KeErr::FileNotFound);
}

} // namespace
