// The Unicode file names of RAR 3 and 4: a name field holding the plain
// name, a zero byte and the name's UTF-16 form packed against the plain one.
#pragma once

#include <string>
#include <string_view>

// The UTF-8 of the name in a RAR 1.5-4 name field whose header carries the
// Unicode flag: the packed form after the zero byte, or, without a zero
// byte, the field itself (then already UTF-8).
std::string DecodeRarUnicodeName(std::string_view field);
// The UTF-8 of UTF-16 units; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::u16string& text);
