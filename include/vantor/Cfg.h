// The configuration store: named sections of typed values that persist
// between runs.
//
// A query that cannot deliver a value of the requested type fails with -1
// and leaves the caller's variable as it was, so callers keep a default in
// it. A null section handle makes every query and set fail.
#pragma once

#include <cstdint>

#include "vantor/Export.h"

struct CfgSection;
typedef CfgSection* CfgHandle;

VEXTERN_C {
VEXPORT int CfgInit(const char* path);
VEXPORT int CfgShutdown();
VEXPORT CfgHandle CfgOpen(const char* section);
VEXPORT int CfgClose(CfgHandle section);

VEXPORT int CfgQueryDw(CfgHandle section, const char* name, int32_t* value);
VEXPORT int CfgQueryQw(CfgHandle section, const char* name, int64_t* value);
VEXPORT int CfgQuerySz(CfgHandle section, const char* name, char* buffer, uint32_t size);
VEXPORT int CfgQueryBytes(CfgHandle section, const char* name, void* buffer, uint32_t size);

VEXPORT int CfgSetDw(CfgHandle section, const char* name, int32_t value);
VEXPORT int CfgSetQw(CfgHandle section, const char* name, int64_t value);
VEXPORT int CfgSetSz(CfgHandle section, const char* name, const char* value);
VEXPORT int CfgSetBytes(CfgHandle section, const char* name, const void* data, uint32_t length);

// Writes the values changed so far to the file now (the store-settings
// command); 0, or -1 when the file could not be written.
VEXPORT int CfgFlush();
}

// A problem the store met that the user must hear about (a damaged file set
// aside, a directory it could not create), or null. Each notice is handed
// out once.
const char* CfgTakeNotice();
