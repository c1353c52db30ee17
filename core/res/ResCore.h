// Language files as the core loads and releases them, and what the
// registry tells the resources when a library goes.
#pragma once

#include "vantor/Res.h"

// Loads a language file; 0 when it cannot be read or parsed, and then
// ResLoadError() says why: "<path>:<line>: <problem>" or "<path>: <cause>".
ResModule ResLoadLanguage(const char* path);
// Releases a language file; when it was the current language, there is no
// current language afterwards. 0, or -1 for a handle that is not a loaded file.
int ResFreeLanguage(ResModule module);
// The calling thread's last load failure ("" after a success).
const char* ResLoadError();
// Drops what was read from a library's resources; the registry calls it
// before unloading the library, whose handle may then be reused. 0, or -1
// when the handle cannot be a library.
int ResForgetModule(ResModule module);
