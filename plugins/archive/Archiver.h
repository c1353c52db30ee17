// The external programs that extract, delete and add for each archive
// format, and the argument vectors they are run with. Nothing here runs a
// program: it only says what to run, so that the vectors can be tested.
#pragma once

#include <optional>
#include <string>
#include <vector>

enum class ArchiveKind { kRar, kArj, kAce, kZip };

// A member or a directory of members, by the path the archiver knows.
struct ArchiveItem {
    std::string path;
    bool directory = false;
};

struct ArchiverCommand {
    std::vector<std::string> argv; // argv[0] is the program
    std::string workingDirectory; // "" for the caller's
};

// A program that may do a job, and the Debian package that brings it.
struct ArchiverProgram {
    const char* program;
    const char* package;
};

enum class ArchiverJob { kExtract, kDelete, kAdd };

// The programs able to do `job` for `kind`, the preferred first; empty when
// no Debian program can (ACE archives cannot be changed).
std::vector<ArchiverProgram> ArchiverPrograms(ArchiveKind kind, ArchiverJob job);

// Extracting `items` of `archive` below `target` (a directory ending in
// "/") with `program`, one of ArchiverPrograms(kind, kExtract). `expanded`
// holds every member below the items, for the programs that cannot take a
// directory as one item.
ArchiverCommand ExtractCommand(const ArchiverProgram& program, const std::string& archive,
    const std::vector<ArchiveItem>& items, const std::vector<std::string>& expanded,
    const std::string& target);
ArchiverCommand DeleteCommand(const ArchiverProgram& program, const std::string& archive,
    const std::vector<ArchiveItem>& items);
// Adding `names` (relative to `sourceDirectory`, where the program runs)
// into directory `into` of the archive; `listFile` lists the names one a
// line for the programs that read such a list.
ArchiverCommand AddCommand(const ArchiverProgram& program, const std::string& archive,
    const std::vector<ArchiveItem>& names, const std::string& listFile,
    const std::string& sourceDirectory, const std::string& into, bool move);
// Whether the program reads the names to add from a list file.
bool AddsFromListFile(const ArchiverProgram& program);
