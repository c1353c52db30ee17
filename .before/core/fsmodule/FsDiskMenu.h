// Module 0's part of the disk menu: one item per mount point.
#pragma once

#include "vantor/Fs.h"

#include <string>
#include <vector>

// Where the disk menu learns about mount points: the file services, or a
// fake in tests.
class FsDriveSource {
public:
    virtual ~FsDriveSource() = default;
    virtual std::vector<std::string> Drives() = 0;
    // FsGetDiskInfo's answer: 0 and the details, or non-zero.
    virtual int DiskInfo(const std::string& mountPoint, FsDiskInfo* info) = 0;
};

// Replaces the drive source (tests); null returns to the real one.
void FsSetDriveSource(FsDriveSource* source);
// Releases the items of the last menu (the module's end).
void FsReleaseDiskMenu();
