// The program's entry, called by the launcher with its command line; the
// first argument is the launcher's own resolved path.
#pragma once

#include "vantor/Export.h"

VEXTERN_C VEXPORT int VMain(int argc, char** argv);
