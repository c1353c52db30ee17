// The program's entry (see vantor/VMain.h): start-up lines, configuration,
// language, desktop; and what it found out for the rest of the core.
#pragma once

#include "vantor/VMain.h"

// The directory that holds the launcher (no trailing slash but at "/").
const char* MainProgramDir();
// 1 when the quiet switch was given.
int MainQuiet();
