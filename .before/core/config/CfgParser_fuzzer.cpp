// Feeds arbitrary bytes to the configuration file reader. Whatever it makes
// of them must write out as text that reads back to the same document.
#include "config/CfgParser.h"
#include "config/CfgWriter.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    CfgParser::Result first = CfgParser::Parse(input);
    std::string text = CfgWriter::Write(first.document);
    CfgParser::Result second = CfgParser::Parse(text);
    if (second.problems != 0 || CfgWriter::Write(second.document) != text)
        std::abort();
    return 0;
}
