// What the panels put on the command line: names made safe for the shell,
// and the test of whether a file is a program to run.
#pragma once

#include <string>
#include <string_view>

// The text as one shell word, so that a name never runs as shell code: as
// it is when every character is one the shell takes literally; else in
// double quotes when nothing inside needs escaping there (the form the
// command runner recognises as a file name); else in single quotes, with
// each quote inside written as '\''.
std::string ShellWord(std::string_view text);

// A program the panel runs itself rather than opening it: a regular file
// with the owner's execute bit whose contents start with an ELF header or
// "#!".
bool IsProgramFile(const std::string& path);
