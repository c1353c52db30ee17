// Copies of the program directory.
#include "ProgramCopy.h"

#include "Paths.h"

#include <filesystem>

namespace testkit {

namespace fs = std::filesystem;

namespace {

// What the program reads from its directory.
bool BelongsToProgram(const fs::directory_entry& entry, ProgramParts parts)
{
    std::string name = entry.path().filename().string();
    // The launcher and the core library are copied in every case.
    if (name == "vantor" || name == "libvcore.so")
        return true;
    if (parts == ProgramParts::WithoutLanguages)
        return false;
    // "Plugins" is copied only when it is a directory.
    return IsLanguageFileName(name) || (name == "Plugins" && entry.is_directory());
}

// Readable by everyone, and runnable where the original is.
void OpenUp(const fs::path& path)
{
    std::error_code error;
    fs::perms perms = fs::status(path, error).permissions();
    // The mode is replaced, not added to. The base is 0744, and directories and files the owner
    // can run get 0755, so a 0600 file ends up 0744.
    fs::perms wanted = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read;
    if (fs::is_directory(path, error) || (perms & fs::perms::owner_exec) != fs::perms::none)
        wanted |= fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(path, wanted, error);
}

// Copies a file or a tree and opens every part of it up.
bool CopyOpen(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive, error);
    // On a failed copy nothing is opened up.
    if (error)
        return false;
    OpenUp(to);
    if (!fs::is_directory(to, error))
        return true;
    // Each entry of a copied tree is opened up as well, not only its top.
    for (auto it = fs::recursive_directory_iterator(to, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error))
        OpenUp(it->path());
    return !error;
}

} // namespace

std::string CopyProgram(const std::string& dir, ProgramParts parts)
{
    std::error_code error;
    fs::create_directories(dir, error);
    // Opening the target directory lets another user enter it, since a directory gets 0755.
    OpenUp(dir);
    // The first failed copy ends the whole copy with an empty result. If the build tree cannot be
    // listed, the loop runs over nothing and the error is caught below.
    for (const fs::directory_entry& entry : fs::directory_iterator(BuildDir(), error)) {
        if (BelongsToProgram(entry, parts)
            && !CopyOpen(entry.path(), fs::path(dir) / entry.path().filename()))
            return {};
    }
    if (error)
        return {};
    // canonical resolves links in `dir` and gives an empty path when it fails.
    return fs::canonical(dir, error).string();
}

bool CopyOpenUp(const std::string& from, const std::string& to) { return CopyOpen(from, to); }

} // namespace testkit
