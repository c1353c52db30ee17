// Masks come from the user and names from any file system: matching must end
// and agree with the simple cases whatever the bytes.
#include "vantor/Util.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t split = input.find('\0');
    std::string name = input.substr(0, split);
    std::string masks = split == std::string::npos ? name : input.substr(split + 1);
    MatchMask(name.c_str(), masks.c_str());
    if (MatchMask(name.c_str(), "*") != (name.empty() ? 0 : 1))
        std::abort();
    // A name without wildcards or commas is a mask that matches itself.
    if (!name.empty() && name.find_first_of("*?,") == std::string::npos
        && MatchMask(name.c_str(), name.c_str()) != 1)
        std::abort();
    return 0;
}
