// Reading the kernel's table of mounts (/proc/self/mountinfo) and telling
// the file systems a user keeps files on from the kernel's own.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

struct FsMount {
    dev_t device = 0; // what stat reports as st_dev for files in it
    std::string mountPoint; // escapes decoded
    std::string fsType;
    std::string source;
};

// Every well-formed line, in the table's order; other lines are skipped.
std::vector<FsMount> FsParseMountInfo(std::string_view text);
// Decodes the table's octal escapes ("\040" for a blank); a backslash not
// followed by three octal digits stays as it is.
std::string FsDecodeMountField(std::string_view field);
// Decodes udev's hexadecimal escapes in a /dev/disk/by-label name ("\x20").
std::string FsDecodeLabel(std::string_view name);
// False for the kernel's own file systems (proc, sysfs, cgroups, devpts and
// the like), for anything mounted inside /proc, /sys or /dev (but
// /dev/shm), for the run-time tmpfs mounts in /run and for snap packages;
// the mount point "/" is always real.
bool FsIsUserMount(const FsMount& mount);
