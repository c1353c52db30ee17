// The disk menu of module 0: an item per mount point from a fake drive
// list, labels left unread where "NoLabel" says so, and the item that opens
// its mount point.
#include "fsmodule/FsDiskMenu.h"
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsModuleTestKit.h"
#include "vantor/Cfg.h"

#include <cstring>
#include <map>
#include <optional>

namespace {

using namespace fstest;

// Mount points with their file systems; one without details fails like a
// drive without a disk.
class FakeDrives final : public FsDriveSource {
public:
    struct Drive {
        std::string mountPoint;
        std::optional<std::pair<std::string, std::string>> fsAndLabel;
    };

    std::vector<Drive> drives;
    std::vector<std::string> asked;

    std::vector<std::string> Drives() override
    {
        std::vector<std::string> list;
        for (const Drive& drive : drives)
            list.push_back(drive.mountPoint);
        return list;
    }
    int DiskInfo(const std::string& mountPoint, FsDiskInfo* info) override
    {
        asked.push_back(mountPoint);
        for (const Drive& drive : drives) {
            if (drive.mountPoint == mountPoint && drive.fsAndLabel) {
                *info = FsDiskInfo {};
                strcpy(info->fileSystem, drive.fsAndLabel->first.c_str());
                strcpy(info->volumeLabel, drive.fsAndLabel->second.c_str());
                return 0;
            }
        }
        return 21;
    }
};

// A menu item as the controller receives it.
struct Item {
    uint32_t value;
    uint32_t flags;
    std::string text;
    bool operator==(const Item&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Item& item)
{
    return out << "{" << item.value << ", 0x" << std::hex << item.flags << std::dec << ", \""
               << item.text << "\"}";
}

// A fake drive list and a configuration store of its own.
class FsDiskMenuTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_EQ(mkdir(Path("config").c_str(), 0700), 0);
        setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        FsSetDriveSource(&m_drives);
    }
    void TearDown() override
    {
        FsSetDriveSource(nullptr);
        FsReleaseDiskMenu();
        FsSetDriveList({});
        CfgShutdown();
        ModuleTest::TearDown();
    }

    static void SetNoLabel(const char* masks)
    {
        CfgHandle main = CfgOpen("Main");
        CfgSetSz(main, "NoLabel", masks);
        CfgClose(main);
    }

    static std::vector<Item> Menu()
    {
        ResMenuItem* items = nullptr;
        int count = FS_VCreateDiskMenu(&items);
        std::vector<Item> menu;
        for (int i = 0; i < count; ++i)
            menu.push_back(
                { items[i].value, items[i].flags, items[i].text ? items[i].text : "(null)" });
        return menu;
    }

    FakeDrives m_drives;
};

// One item per drive and nothing after them: a separator at the end would
// stand alone at the bottom of the menu.
TEST_F(FsDiskMenuTest, ThreeDrivesGiveThreeItems)
{
    m_drives.drives = {
        { "/", { { "ext4", "root" } } },
        { "/home", { { "xfs", "" } } },
        { "/media/usb stick", { { "vfat", "STICK" } } },
    };
    EXPECT_EQ(Menu(),
        (std::vector<Item> {
            { 1, 0, "~1 / ext4\troot" },
            { 2, 0, "~2 /home xfs\t" },
            { 3, 0, "~3 /media/usb stick vfat\tSTICK" },
        }));
}

TEST_F(FsDiskMenuTest, UnreadOrUnreadableDrivesShowDashAndQuestionMark)
{
    m_drives.drives = {
        { "/", { { "ext4", "" } } },
        { "/media/cdrom", std::nullopt },
        { "/media/floppy", { { "vfat", "DOS" } } },
        { "/mnt/nfs", { { "nfs4", "" } } },
    };
    SetNoLabel("/media/f*,/mnt/nfs");
    EXPECT_EQ(Menu(),
        (std::vector<Item> {
            { 1, 0, "~1 / ext4\t" },
            { 2, 0, "~2 /media/cdrom -\t?" },
            { 3, 0, "~3 /media/floppy -\t?" },
            { 4, 0, "~4 /mnt/nfs -\t?" },
        }));
    EXPECT_EQ(m_drives.asked, (std::vector<std::string> { "/", "/media/cdrom" }))
        << "the masked mount points are never looked at";
}

TEST_F(FsDiskMenuTest, HotKeysRunFromOneToNineThenAToZ)
{
    for (int i = 0; i < 37; ++i)
        m_drives.drives.push_back({ "/m" + std::to_string(i), { { "tmpfs", "" } } });
    std::vector<Item> menu = Menu();
    ASSERT_EQ(menu.size(), 37u);
    EXPECT_EQ(menu[8].text, "~9 /m8 tmpfs\t");
    EXPECT_EQ(menu[9].text, "~A /m9 tmpfs\t");
    EXPECT_EQ(menu[34].text, "~Z /m34 tmpfs\t");
    EXPECT_EQ(menu[35].text, "  /m35 tmpfs\t") << "no hot key left, still in line";
    EXPECT_EQ(menu[36].value, 37u);
}

// Names are shown as they are, except that a control character (a tab
// would split the item) shows as a blank.
TEST_F(FsDiskMenuTest, ControlCharactersShowAsBlanks)
{
    m_drives.drives = { { "/media/tab\there~", { { "ext4", "new\nline" } } } };
    EXPECT_EQ(Menu()[0].text, "~1 /media/tab here~ ext4\tnew line");
}

TEST_F(FsDiskMenuTest, AnItemOpensItsMountPoint)
{
    MakeDir("first");
    MakeDir("second");
    m_drives.drives = { { Path("first"), std::nullopt }, { Path("second"), std::nullopt } };
    Menu();
    m_drives.drives.clear();
    Instance instance(FS_VOpenPlugin(kOpQuiet, 2, nullptr));
    ASSERT_NE(instance, nullptr);
    EXPECT_EQ(std::string(FS_VGetDirectory(instance.get())), Path("second"))
        << "the number counts the list the menu showed";
}

TEST_F(FsDiskMenuTest, TheRealListStartsWithTheRoot)
{
    FsSetDriveSource(nullptr);
    std::vector<Item> menu = Menu();
    ASSERT_GE(menu.size(), 1u);
    EXPECT_TRUE(menu[0].text.starts_with("~1 / ")) << menu[0];
    EXPECT_NE(menu.back().flags, 0x800u) << "no separator at the end";
}

} // namespace
