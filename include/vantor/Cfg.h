// The configuration store: named sections of typed values that persist
// between runs, one text file per configuration name in the user's
// configuration directory.
//
// A query that cannot deliver a value of the requested type fails with -1
// and leaves the caller's variable as it was, so callers keep a default in
// it. A null section handle makes every query and set fail.
//
// Values set are kept in memory and saved by CfgClose, CfgShutdown and
// CfgFlush. A save merges: values that another running instance saved
// meanwhile stay, unless this process changed the same value. Section and
// value names compare without regard to ASCII case. Every function may be
// called from any thread and leaves the thread error code behind.
#pragma once

#include "vantor/Export.h"

#include <cstdint>

struct CfgSection;
typedef CfgSection* CfgHandle;

VEXTERN_C
{
    // Reads the file named by the last "/"-component of `path` (the whole path
    // when it has none) from the configuration directory, creating the
    // directory when missing. 0, or -1 when the directory cannot be created or
    // written; CfgOpen then returns null and the program runs on defaults.
    VEXPORT int CfgInit(const char* path);
    // Saves and closes the store; 0, or -1 when the save failed.
    VEXPORT int CfgShutdown();
    // Opens a section, creating it (it stays in the file even when empty).
    // Null when the store is not initialised.
    VEXPORT CfgHandle CfgOpen(const char* section);
    // Saves and releases the handle; 0, or -1 when the handle is not open or
    // the save failed.
    VEXPORT int CfgClose(CfgHandle section);

    VEXPORT int CfgQueryDw(CfgHandle section, const char* name, int32_t* value);
    VEXPORT int CfgQueryQw(CfgHandle section, const char* name, int64_t* value);
    // With a null buffer: the stored size, terminator included. Else 0, or -1
    // when the text and its terminator do not fit in `size` bytes.
    VEXPORT int CfgQuerySz(CfgHandle section, const char* name, char* buffer, uint32_t size);
    // With a null buffer: the stored length. Else 0 with only that many bytes
    // written, or -1 when the data is longer than `size`.
    VEXPORT int CfgQueryBytes(CfgHandle section, const char* name, void* buffer, uint32_t size);

    VEXPORT int CfgSetDw(CfgHandle section, const char* name, int32_t value);
    VEXPORT int CfgSetQw(CfgHandle section, const char* name, int64_t value);
    VEXPORT int CfgSetSz(CfgHandle section, const char* name, const char* value);
    VEXPORT int CfgSetBytes(CfgHandle section, const char* name, const void* data, uint32_t length);

    // Writes the values changed so far to the file now (the store-settings
    // command); 0, or -1 when the file could not be written, which then keeps
    // its previous contents.
    VEXPORT int CfgFlush();
}
