// Paths as module 0 handles them: "/" separates, "/" alone is the root, and
// every other byte (a backslash too) belongs to a name.
#pragma once

#include <string>
#include <string_view>

namespace FsPath {

// `name` within `directory`; an absolute `name` stands for itself.
std::string Join(std::string_view directory, std::string_view name);
// The absolute path with "." and empty steps removed and every ".." taking
// away the step before it (above the root stays the root). Works on the
// text only: no link is looked at.
std::string Normal(std::string_view path);
// The directory above: "/a/b" gives "/a", "/a" gives "/", "/" gives "".
std::string Parent(std::string_view path);
// A name that addresses one entry of a directory: not empty, not "." or
// "..", no "/".
bool IsEntryName(std::string_view name);
// Makes the first directory that can be entered, going up from `path` to
// "/", the process's current directory. False when not even "/" can be
// entered.
bool EnterNearest(std::string_view path);
// The process's current directory; empty when it cannot be told (it was
// removed, or its path is too long).
std::string Current();

} // namespace FsPath
