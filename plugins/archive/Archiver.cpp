#include "Archiver.h"

#include <cstring>

namespace {

// clang-format off
const ArchiverProgram kRar = { "rar", "rar" };
const ArchiverProgram kUnrar = { "unrar", "unrar" };
const ArchiverProgram kUnrarFree = { "unrar-free", "unrar-free" };
const ArchiverProgram k7z = { "7z", "p7zip-full" };
const ArchiverProgram k7zz = { "7zz", "7zip" };
const ArchiverProgram kArj = { "arj", "arj" };
const ArchiverProgram kUnace = { "unace", "unace" };
const ArchiverProgram kZip = { "zip", "zip" };
const ArchiverProgram kUnzip = { "unzip", "unzip" };
// clang-format on

bool Is(const ArchiverProgram& program, const ArchiverProgram& known)
{
    return std::strcmp(program.program, known.program) == 0;
}

// zip and unzip take names as patterns: "*", "?", "[" and "\" stand for
// themselves only behind a "\", and so does a leading "-", which unzip
// would otherwise read as an option.
std::string ZipPattern(const std::string& path)
{
    std::string pattern;
    for (size_t i = 0; i < path.size(); ++i) {
        char c = path[i];
        if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\' || (i == 0 && c == '-'))
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

// One argument per item, a directory as "dir/*" so that its members come
// along.
void AppendItems(
    std::vector<std::string>& argv, const std::vector<ArchiveItem>& items, bool zipPatterns)
{
    for (const ArchiveItem& item : items) {
        std::string path = zipPatterns ? ZipPattern(item.path) : item.path;
        argv.push_back(item.directory ? path + "/*" : path);
    }
}

} // namespace

std::vector<ArchiverProgram> ArchiverPrograms(ArchiveKind kind, ArchiverJob job)
{
    switch (kind) {
    case ArchiveKind::kRar:
        if (job == ArchiverJob::kExtract)
            return { kRar, kUnrarFree, kUnrar, k7z, k7zz };
        return { kRar };
    case ArchiveKind::kArj: return { kArj };
    case ArchiveKind::kAce:
        if (job == ArchiverJob::kExtract)
            return { kUnace };
        return {};
    case ArchiveKind::kZip: return { job == ArchiverJob::kExtract ? kUnzip : kZip };
    }
    return {};
}

ArchiverCommand ExtractCommand(const ArchiverProgram& program, const std::string& archive,
    const std::vector<ArchiveItem>& items, const std::vector<std::string>& expanded,
    const std::string& target)
{
    ArchiverCommand command;
    std::vector<std::string>& argv = command.argv;
    argv.push_back(program.program);
    if (Is(program, kRar) || Is(program, kUnrar)) {
        argv.insert(argv.end(), { "x", "-o+", "--", archive });
        AppendItems(argv, items, false);
        argv.push_back(target);
    } else if (Is(program, kUnrarFree)) {
        // It takes no "--" and no directory: every member by name.
        argv.insert(argv.end(), { "-x", "-f", archive });
        argv.insert(argv.end(), expanded.begin(), expanded.end());
        argv.push_back(target);
    } else if (Is(program, k7z) || Is(program, k7zz)) {
        argv.insert(argv.end(), { "x", "-y", "-o" + target, "--", archive });
        for (const ArchiveItem& item : items)
            argv.push_back(item.path);
    } else if (Is(program, kArj)) {
        // After "--" the argument ending in "/" is the target directory.
        argv.insert(argv.end(), { "x", "-y", "--", archive, target });
        AppendItems(argv, items, false);
    } else if (Is(program, kUnace)) {
        // It extracts the whole archive into the directory it runs in.
        argv.insert(argv.end(), { "x", "-y", archive });
        command.workingDirectory = target;
    } else {
        argv.insert(argv.end(), { "-o", archive, "-d", target });
        AppendItems(argv, items, true);
    }
    return command;
}

ArchiverCommand DeleteCommand(const ArchiverProgram& program, const std::string& archive,
    const std::vector<ArchiveItem>& items)
{
    ArchiverCommand command;
    std::vector<std::string>& argv = command.argv;
    argv.push_back(program.program);
    if (Is(program, kZip)) {
        argv.insert(argv.end(), { "-d", archive, "--" });
        AppendItems(argv, items, true);
    } else if (Is(program, kArj)) {
        argv.insert(argv.end(), { "d", "-y", "--", archive });
        AppendItems(argv, items, false);
    } else {
        argv.insert(argv.end(), { "d", "--", archive });
        AppendItems(argv, items, false);
    }
    return command;
}

bool AddsFromListFile(const ArchiverProgram& program) { return Is(program, kRar); }

ArchiverCommand AddCommand(const ArchiverProgram& program, const std::string& archive,
    const std::vector<ArchiveItem>& names, const std::string& listFile,
    const std::string& sourceDirectory, const std::string& into, bool move)
{
    ArchiverCommand command;
    command.workingDirectory = sourceDirectory;
    std::vector<std::string>& argv = command.argv;
    argv.push_back(program.program);
    if (Is(program, kZip)) {
        // Names as they are, never patterns; directories with all they hold.
        argv.insert(argv.end(), { move ? "-rm" : "-r", "-nw", archive, "--" });
        for (const ArchiveItem& name : names)
            argv.push_back(name.path);
    } else if (Is(program, kArj)) {
        // arj takes a directory only as "dir/*", and neither from a list
        // file; "--" must come after the archive here.
        argv.insert(argv.end(), { move ? "m" : "a", "-r", "-y", archive, "--" });
        AppendItems(argv, names, false);
    } else {
        argv.insert(argv.end(), { move ? "m" : "a", "-r" });
        if (!into.empty())
            argv.push_back("-ap" + into);
        argv.insert(argv.end(), { archive, "@" + listFile });
    }
    return command;
}
