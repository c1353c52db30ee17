// The disk menu's items: "~N mount-point fs-type", a tab and the label; the
// item code is the 1-based place in the list, which FS_VOpenPlugin counts.
#include "fsmodule/FsDiskMenu.h"

#include "fsmodule/FsInstance.h"
#include "fsmodule/FsModule.h"
#include "vantor/Cfg.h"
#include "vantor/Util.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::string_view kHotKeys = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
// Item codes travel in the low 16 bits of a menu value.
constexpr size_t kMaxItems = 0xFFFF;

class RealDrives final : public FsDriveSource {
public:
    std::vector<std::string> Drives() override { return FsCurrentDrives(); }
    int DiskInfo(const std::string& mountPoint, FsDiskInfo* info) override
    {
        return FsGetDiskInfo(mountPoint.c_str(), info);
    }
};

RealDrives g_realDrives;
FsDriveSource* g_source = &g_realDrives;

// The menu handed out last: the items point into the texts.
std::vector<std::string> g_texts;
std::vector<ResMenuItem> g_items;

// "NoLabel" in section "Main": masks of mount points whose file system the
// menu must not look at (a removable disk that would spin up, a network
// share that may hang).
std::string NoLabelMasks()
{
    std::unique_ptr<CfgSection, int (*)(CfgHandle)> main(CfgOpen("Main"), CfgClose);
    int size = CfgQuerySz(main.get(), "NoLabel", nullptr, 0);
    std::string masks(std::max(size, 0), '\0');
    if (size <= 0 || CfgQuerySz(main.get(), "NoLabel", masks.data(), size) != 0)
        return {};
    return masks.c_str();
}

// Control characters (a tab would split the item) show as blanks.
std::string Shown(std::string_view text)
{
    std::string shown(text);
    auto isControl = [](char byte) { return static_cast<unsigned char>(byte) < 0x20; };
    std::replace_if(shown.begin(), shown.end(), isControl, ' ');
    return shown;
}

// Items past the 35th have no hot key but line up with the others.
std::string HotKey(size_t index)
{
    return index < kHotKeys.size() ? std::string { '~', kHotKeys[index], ' ' } : "  ";
}

std::string ItemText(size_t index, const std::string& mountPoint, const std::string& masks)
{
    FsDiskInfo info;
    bool skipped = !masks.empty() && MatchMask(mountPoint.c_str(), masks.c_str());
    bool known = !skipped && g_source->DiskInfo(mountPoint, &info) == 0;
    std::string fileSystem = known ? Shown(info.fileSystem) : "-";
    std::string label = known ? Shown(info.volumeLabel) : "?";
    return HotKey(index) + Shown(mountPoint) + ' ' + fileSystem + '\t' + label;
}

} // namespace

void FsSetDriveSource(FsDriveSource* source) { g_source = source ? source : &g_realDrives; }

void FsReleaseDiskMenu()
{
    g_items.clear();
    g_texts.clear();
}

int FS_VCreateDiskMenu(ResMenuItem** items)
{
    FsReleaseDiskMenu();
    std::vector<std::string> drives = g_source->Drives();
    drives.resize(std::min(drives.size(), kMaxItems));
    std::string masks = NoLabelMasks();
    for (size_t i = 0; i < drives.size(); ++i)
        g_texts.push_back(ItemText(i, drives[i], masks));
    for (size_t i = 0; i < g_texts.size(); ++i)
        g_items.push_back({ static_cast<uint32_t>(i + 1), 0, nullptr, g_texts[i].data() });
    FsSetDriveList(std::move(drives));
    if (items != nullptr)
        *items = g_items.data();
    return static_cast<int>(g_items.size());
}
