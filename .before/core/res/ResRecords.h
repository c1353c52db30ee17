// Turns parsed templates into the malloc'ed records of vantor/Res.h that
// cross into plug-ins.
#pragma once

#include "res/LangFile.h"
#include "vantor/Res.h"

#include <string_view>

// Null when memory runs out; then nothing is left allocated.
ResDlg* ResMakeDlg(const LangDialog& dialog);
ResMenu* ResMakeMenu(const LangMenu& menu);

// A heap copy of `text`, or null for an empty one. False when memory runs out.
bool ResCopyText(std::string_view text, char*& copy);
