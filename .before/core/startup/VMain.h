// The program's entry: start-up lines, configuration, language, desktop.
#pragma once

#include "vantor/Export.h"

VEXTERN_C VEXPORT int VMain(int argc, char** argv);

// The directory that holds the launcher (no trailing slash but at "/").
const char* MainProgramDir();
// 1 when the quiet switch was given.
int MainQuiet();
