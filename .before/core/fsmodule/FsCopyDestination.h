// Where a copy goes, from the text the user confirmed and the directory
// the copy is made from.
#pragma once

#include <string>

// An absolute destination: ending in "/" for a directory to copy into (what
// the text names when it is an existing directory, or ends in "/"), else a
// new name or a name mask in an absolute directory. A relative text is
// taken from `base`; directories are resolved as module 0 resolves them
// (by the kernel where they exist, by their text where they do not yet).
std::string FsCopyDestination(const std::string& base, const std::string& text);
