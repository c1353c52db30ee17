// An instance of module 0: a directory of the local file system.
#pragma once

#include "vantor/Plugin.h"

#include <string>
#include <vector>

struct FsInstance {
    // Absolute, without a trailing "/" except for the root itself.
    std::string directory;
    // The panel that shows the instance; null for private instances.
    VFilePanel* panel = nullptr;
};

// The instance behind a handle of module 0 (null stays null).
inline FsInstance* FsInstanceOf(VInstance handle) { return static_cast<FsInstance*>(handle); }

// The mount points the disk menu last offered, which FS_VOpenPlugin's item
// numbers count (from 1). Until the menu offers some, the current ones.
void FsSetDriveList(std::vector<std::string> roots);
// The mount points there are now.
std::vector<std::string> FsCurrentDrives();
