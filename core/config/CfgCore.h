// What only the core asks of the configuration store.
#pragma once

#include "vantor/Cfg.h"

// A problem the store met that the user must hear about (a damaged file set
// aside, a directory it could not create, a save that failed), or null. Each
// notice is handed out once; the text stays valid until the next call.
const char* CfgTakeNotice();
