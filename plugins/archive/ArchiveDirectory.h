// One directory of an archive as the panel lists it, built from the
// members' paths: members directly inside it, and one entry for each
// subdirectory, whether the archive holds it as a member of its own or
// only through the paths of the members inside it.
#pragma once

#include "ArchiveMember.h"

#include <string>
#include <string_view>
#include <vector>

struct DirectoryItem {
    std::string name; // the bare name within the directory
    uint64_t size = 0; // 0 for a directory
    uint64_t packedSize = 0;
    int64_t modificationTime = 0;
    bool directory = false;
    bool encrypted = false;
};

// Whether a member's path may be written below a destination: not
// absolute, and no part of it "..". Empty parts and "." are harmless.
bool IsSafeMemberPath(std::string_view path);

// The items of directory `current` ("" for the root, else "a/b"). Members
// whose paths are not safe are listed at the root under their whole path,
// so that the user sees them and can delete them, but never under a ".."
// that would look like the way out.
std::vector<DirectoryItem> ListDirectory(
    const std::vector<ArchiveMember>& members, std::string_view current);

// The members that an item of directory `current` stands for: the member
// of that path and, for a directory, every member below it.
std::vector<const ArchiveMember*> MembersOf(
    const std::vector<ArchiveMember>& members, std::string_view current, std::string_view name);
