// Destination masks of copies and moves: "*.bak" turns readme.txt into
// readme.bak, "A?C?" into AeCd.
#pragma once

#include <string>
#include <string_view>

// Whether the last component of `destination` is a mask.
bool FsIsMask(std::string_view name);
// The name `mask` (one component) gives `name`. Walking both together, a
// "?" takes the name's character, any other mask character stays in place of
// one; a "*" takes the name's characters until the one that follows it in
// the mask comes up. What is left of the mask after the name ends loses its
// "*" and "?". Characters are whole UTF-8 sequences; a byte that begins none
// counts as one.
std::string FsApplyMask(std::string_view mask, std::string_view name);
