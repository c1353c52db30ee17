// A stand-in for a plug-in that carries its own resources, built three ways
// by the tests: with a valid resource text, with a damaged one, and without.
#include "vantor/Export.h"

#if defined(TEST_PLUGIN_Good)
VEXTERN_C VEXPORT const char VResources[] = R"lng(
# Resources of the test plug-in.
strings
    1   "Test plug-in"
    2   "Split ~file"
end

dialog 1  -1 -1 40 6  "Split"
    Static  0x01  2 1 36 1  0    "Piece size:"
    Edit    0x83  2 2 36 1  100
    Button  0x87  10 4 8 1  1    "OK"
end

menu 1
    item 7 "~Split"
    item 8 "~Join"
end
)lng";
#elif defined(TEST_PLUGIN_Broken)
VEXTERN_C VEXPORT const char VResources[]
    = "strings\n    1 \"Broken\"\n    2 \"unterminated\nend\n";
#endif

// Every variant exports something, so each is a real library.
VEXTERN_C VEXPORT int TestPluginVersion() { return 1; }
