// One archive shown in a panel: the directory inside it, its listing, and
// the extraction, deletion and addition done by the archiver programs.
#pragma once

#include "ArchiveDirectory.h"
#include "ArchiveFormat.h"
#include "Archiver.h"
#include "vantor/Plugin.h"

#include <string>
#include <vector>

// What makes one archive plug-in differ from the others.
class ExtractedTree;

struct ArchivePluginKind {
    ArchiveKind kind;
    const char* titlePrefix; // "ZIP:"
    const char* formatName; // "ZIP", for messages
    const ArchiveFormat& format;
    bool addsBelowRoot; // whether the archiver can add into a subdirectory
};

class ArchiveInstance {
public:
    ArchiveInstance(const ArchivePluginKind& kind, std::string path, VFilePanel* panel);

    // A listed name, "..", or a path beginning with "/". ".." at the root
    // leaves the archive.
    int SetDirectory(const char* path);
    // "/" followed by the directory inside the archive.
    const char* Directory();
    const char* Title();
    int FindFiles(FileEntry** entries, int* count);
    int GetFiles(FileEntry* entries, int count, const std::string& destination, uint32_t flags);
    int PutFiles(FileEntry* entries, int count, uint32_t flags);
    int DeleteFiles(FileEntry* entries, int count);

private:
    void Read();
    std::string StoredPath(const std::string& name) const;
    std::vector<ArchiveItem> Items(
        FileEntry* entries, int count, std::vector<std::string>& refused) const;
    std::vector<std::string> Expanded(const std::vector<ArchiveItem>& items) const;
    // The first program of the job that is installed; a message naming the
    // missing one, and false, when none is.
    bool ChooseProgram(ArchiverJob job, ArchiverProgram& chosen) const;
    bool Run(const ArchiverCommand& command) const;
    bool Stage(FileEntry* entries, int count, ExtractedTree& stage) const;
    // After a move out: deletes the items whose names (in `inside`, the
    // extracted copy of the current directory) were moved away.
    void DeleteMovedOut(const std::string& inside, const std::vector<std::string>& names,
        const std::vector<ArchiveItem>& items) const;

    const ArchivePluginKind& m_kind;
    std::string m_path;
    std::string m_current; // "" at the root, else "a/b"
    std::string m_shown;
    std::string m_title;
    VFilePanel* m_panel;
    std::vector<ArchiveMember> m_members;
    bool m_warned = false;
};
