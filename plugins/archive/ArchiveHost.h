// What the archive plug-ins ask of the program around them: running an
// archiver on the user screen, telling the user something, the texts of
// their messages and the local file system's module for the final moves.
#pragma once

#include "vantor/Plugin.h"

#include <string>
#include <vector>

// Runs argv (argv[0] looked up in PATH) in `directory` ("" for the current
// one) with the desktop put aside, so that the program's questions and
// messages show on the user screen; its exit status, or -1 when it could
// not be started.
int RunOnUserScreen(const std::vector<std::string>& argv, const std::string& directory);
// Whether `program` is found in PATH as something that can be run.
bool ProgramExists(const std::string& program);
// A message box with an OK button.
void ShowMessage(const std::string& text);
// Text `id` of the plug-in's own resources with each "%s" replaced by the
// next of `values`.
std::string PluginText(int id, const std::vector<std::string>& values = {});
// Remembers the library handle that the plug-in's own texts are read from.
void SetPluginLibrary(KeHandle library);

// The plug-in's message numbers.
enum PluginTextId {
    kTextMissingProgram = 10,
    kTextProgramFailed = 11,
    kTextUnsafeMembers = 12,
    kTextEncryptedHeaders = 13,
    kTextDamaged = 14,
    kTextCannotChange = 15,
    kTextUnsafeLinks = 16,
    kTextNoTemporary = 17,
    kTextNotExtracted = 18,
};

// Module 0's entry points, for the temporary directories and the moves.
const PluginRecord& LocalModule();
