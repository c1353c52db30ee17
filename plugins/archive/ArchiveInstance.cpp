/*
 * Serves one archive to a file panel as a browsable tree, and extracts, deletes and adds members
 * by running an external archiver. Each panel call re-reads the archive into m_members. m_current
 * holds the directory shown, "" at the root. Listed names are mapped back to the archiver's stored
 * paths by StoredPath, and paths that fail IsSafeMemberPath are refused or skipped. Extraction
 * goes into an ExtractedTree beside the destination; links leading out are removed, then what
 * arrived is moved. A move then deletes from the archive what actually left the tree.
 */
#include "ArchiveInstance.h"

#include "ArchiveHost.h"
#include "ExtractedTree.h"
#include "FileSource.h"
#include "RarUnicodeName.h"
#include "vantor/CodePage.h"
#include "vantor/Fs.h"
#include "vantor/Res.h"
#include "vantor/Util.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// This text number is read from the language resources, not from the plug-in's own library.
constexpr int kAddOnlyAtRootText = 1037;

char* Copy(const std::string& text) { return strdup(text.c_str()); }

FileEntry EntryOf(const std::string& name, const DirectoryItem* item)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.name = Copy(name);
    entry.description = Copy("");
    entry.secondText = Copy("");
    // A null item is the ".." entry: a bare directory with no size or time.
    if (item == nullptr) {
        entry.attributes = kFileDirectory;
        return entry;
    }
    entry.attributes = item->directory ? kFileDirectory : kFileArchive;
    if (item->encrypted)
        entry.attributes |= kFileEncrypted;
    entry.SetFileSize(item->size);
    entry.SetPackedSize(item->packedSize);
    entry.modificationTime = item->modificationTime;
    return entry;
}

// A name in the DOS code page of the user's language, as UTF-8.
std::string FromDosCodePage(const std::string& name)
{
    // An empty name, or one the conversion rejects, is returned unchanged.
    if (name.empty())
        return name;
    // The buffer has one UTF-16 unit per input byte, which is also the length passed to the
    // conversion.
    std::u16string wide(name.size(), u'\0');
    if (UCptoUc(UGetOemCp(), name.data(), wide.data(), static_cast<int>(name.size())) != 0)
        return name;
    return Utf16ToUtf8(wide);
}

std::string Join(const std::string& directory, const std::string& name)
{
    return directory.empty() ? name : directory + "/" + name;
}

std::string ParentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "file" gives ".", "/file" gives "/", and "/a/b" gives "/a".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// With no slash, rfind gives npos, and npos + 1 wraps to 0, so the whole path is kept.
std::string LastPart(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    // At most eight lines are joined, and "..." marks that more were given.
    for (size_t i = 0; i < lines.size() && i < 8; ++i)
        text += (i > 0 ? "\n" : "") + lines[i];
    return lines.size() > 8 ? text + "\n..." : text;
}

// A relative destination is taken from the process's current directory.
std::string Absolute(const std::string& destination)
{
    if (!destination.empty() && destination[0] == '/')
        return destination;
    char cwd[4096] = "";
    FsGetCwd(cwd, sizeof cwd);
    std::string path = cwd;
    // This avoids a double slash when the current directory is the root.
    return path == "/" ? path + destination : path + "/" + destination;
}

} // namespace

ArchiveInstance::ArchiveInstance(const ArchivePluginKind& kind, std::string path, VFilePanel* panel)
    : m_kind(kind)
    , m_path(std::move(path))
    , m_panel(panel)
{ }

int ArchiveInstance::SetDirectory(const char* path)
{
    std::string target = path;
    // ".." at the root closes the plug-in, and the result is 0 only when the panel reports 1.
    // Otherwise the last part is dropped: "a/b" becomes "a", and "a" becomes the root.
    if (target == "..") {
        if (m_current.empty())
            return VPanelClosePlugin(m_panel) == 1 ? 0 : -1;
        size_t slash = m_current.rfind('/');
        m_current = slash == std::string::npos ? "" : m_current.substr(0, slash);
        return 0;
    }
    if (!target.empty() && target[0] == '/') {
        // Slashes are stripped from both ends. "/a/b/" becomes "a/b", and "/" becomes the root.
        while (!target.empty() && (target.front() == '/' || target.back() == '/'))
            target.erase(target.front() == '/' ? 0 : target.size() - 1, 1);
        m_current = target;
        return 0;
    }
    // Any other name is taken relative to the current directory.
    m_current = Join(m_current, target);
    return 0;
}

const char* ArchiveInstance::Directory()
{
    // The string is kept in a member so that the returned pointer stays valid until the next call.
    m_shown = "/" + m_current;
    return m_shown.c_str();
}

const char* ArchiveInstance::Title()
{
    m_title = std::string(m_kind.titlePrefix) + LastPart(m_path);
    return m_title.c_str();
}

// The archive is read afresh for every listing, so that what an archiver
// changed shows at once.
void ArchiveInstance::Read()
{
    FileSource source(m_path);
    ArchiveListing listing;
    if (source.IsOpen())
        listing = ReadArchive(m_kind.format, source);
    for (ArchiveMember& member : listing.members) {
        // Only name is converted. storedName keeps the bytes as read, which is what the archiver
        // is given later.
        if (member.coding == NameCoding::kDos)
            member.name = FromDosCodePage(member.name);
    }
    m_members = std::move(listing.members);
    // The warning is shown once per instance, and only when the file opened but the walk did not
    // end complete. A file that will not open just lists as empty.
    if (!m_warned && source.IsOpen() && listing.end != WalkEnd::kComplete) {
        m_warned = true;
        ShowMessage(
            PluginText(listing.end == WalkEnd::kEncrypted ? kTextEncryptedHeaders : kTextDamaged));
    }
}

int ArchiveInstance::FindFiles(FileEntry** entries, int* count)
{
    Read();
    std::vector<DirectoryItem> items = ListDirectory(m_members, m_current);
    // One extra slot holds the ".." entry at index 0, ahead of the items.
    auto* list = static_cast<FileEntry*>(calloc(items.size() + 1, sizeof(FileEntry)));
    if (list == nullptr)
        return -1;
    list[0] = EntryOf("..", nullptr);
    for (size_t i = 0; i < items.size(); ++i)
        list[i + 1] = EntryOf(items[i].name, &items[i]);
    *entries = list;
    *count = static_cast<int>(items.size() + 1);
    return 0;
}

// The path the archiver knows for a listed name: the member's stored name,
// or for a directory that only members' paths hold, as much of a member's
// stored name as the directory's path has parts.
std::string ArchiveInstance::StoredPath(const std::string& name) const
{
    std::vector<const ArchiveMember*> members = MembersOf(m_members, m_current, name);
    std::string path = Join(m_current, name);
    for (const ArchiveMember* member : members) {
        if (member->name == path) {
            std::string stored = member->storedName;
            // A directory's own member may be stored with trailing separators, and these are
            // dropped.
            while (!stored.empty() && (stored.back() == '/' || stored.back() == '\\'))
                stored.pop_back();
            return stored;
        }
    }
    // A name that no member matches is passed on as its listed path.
    if (members.empty())
        return path;
    // Example: with path "a/b" and first stored name "a\b\c", parts is 2. The scan stops at the
    // second separator, index 3, and returns "a\b".
    size_t parts = static_cast<size_t>(std::count(path.begin(), path.end(), '/')) + 1;
    const std::string& stored = members.front()->storedName;
    size_t end = 0;
    for (size_t seen = 0; end < stored.size(); ++end) {
        if ((stored[end] == '/' || stored[end] == '\\') && ++seen == parts)
            break;
    }
    return stored.substr(0, end);
}

std::vector<ArchiveItem> ArchiveInstance::Items(
    FileEntry* entries, int count, std::vector<std::string>& refused) const
{
    std::vector<ArchiveItem> items;
    for (int i = 0; i < count; ++i) {
        std::string name = entries[i].name != nullptr ? entries[i].name : "";
        // The ".." entry and unnamed entries are skipped.
        if (name.empty() || name == "..")
            continue;
        std::string path = Join(m_current, name);
        // Unsafe paths are collected for the caller's message instead of reaching the archiver.
        if (!IsSafeMemberPath(path)) {
            refused.push_back(path);
            continue;
        }
        items.push_back({ StoredPath(name), (entries[i].attributes & kFileDirectory) != 0 });
    }
    return items;
}

std::vector<std::string> ArchiveInstance::Expanded(const std::vector<ArchiveItem>& items) const
{
    std::vector<std::string> names;
    for (const ArchiveMember& member : m_members) {
        for (const ArchiveItem& item : items) {
            const std::string& stored = member.storedName;
            // A member is inside an item when its stored name begins with the item's path followed
            // by '/' or '\'. Only directory items take members below them.
            bool inside = stored.size() > item.path.size()
                && stored.compare(0, item.path.size(), item.path) == 0
                && (stored[item.path.size()] == '/' || stored[item.path.size()] == '\\');
            // Only file members with safe names are listed, each once, in archive order.
            if ((stored == item.path || (item.directory && inside)) && !member.directory
                && IsSafeMemberPath(member.name)) {
                names.push_back(stored);
                break;
            }
        }
    }
    return names;
}

bool ArchiveInstance::ChooseProgram(ArchiverJob job, ArchiverProgram& chosen) const
{
    std::vector<ArchiverProgram> programs = ArchiverPrograms(m_kind.kind, job);
    if (programs.empty()) {
        ShowMessage(PluginText(kTextCannotChange, { m_kind.formatName }));
        return false;
    }
    // The first candidate found in PATH is used. If none is found, the message names the first
    // candidate and its package.
    for (const ArchiverProgram& program : programs) {
        if (ProgramExists(program.program)) {
            chosen = program;
            return true;
        }
    }
    ShowMessage(PluginText(kTextMissingProgram, { programs[0].program, programs[0].package }));
    return false;
}

bool ArchiveInstance::Run(const ArchiverCommand& command) const
{
    int status = RunOnUserScreen(command.argv, command.workingDirectory);
    // Any nonzero status is reported with argv[0], including -1 for a program that could not
    // start.
    if (status == 0)
        return true;
    ShowMessage(PluginText(kTextProgramFailed, { command.argv[0], std::to_string(status) }));
    return false;
}

int ArchiveInstance::GetFiles(
    FileEntry* entries, int count, const std::string& destination, uint32_t flags)
{
    Read();
    std::vector<std::string> refused;
    std::vector<ArchiveItem> items = Items(entries, count, refused);
    if (!refused.empty())
        ShowMessage(PluginText(kTextUnsafeMembers, { JoinLines(refused) }));
    ArchiverProgram program {};
    // Refused names were already reported. If nothing is left, no archiver runs.
    if (items.empty() || !ChooseProgram(ArchiverJob::kExtract, program))
        return -1;
    std::string target = Absolute(destination);
    // The temporary directory goes beside the target, so that the final
    // move is a rename.
    std::string beside = IsDirectory(target) ? target : ParentOf(target);
    ExtractedTree tree;
    if (!tree.Create(beside)) {
        ShowMessage(PluginText(kTextNoTemporary, { beside }));
        return -1;
    }
    ArchiverCommand command
        = ExtractCommand(program, m_path, items, Expanded(items), tree.Path() + "/");
    if (!Run(command))
        return -1;
    // Links leading out of the tree are removed before anything is moved from it.
    std::vector<std::string> links = tree.RemoveLinksLeadingOut();
    if (!links.empty())
        ShowMessage(PluginText(kTextUnsafeLinks, { JoinLines(links) }));
    // The chosen items are looked for under the current directory's path inside the tree.
    std::string inside = Join(tree.Path(), m_current);
    std::vector<std::string> names;
    std::vector<ArchiveItem> extracted;
    std::vector<std::string> missing;
    for (int i = 0; i < count; ++i) {
        std::string name = entries[i].name != nullptr ? entries[i].name : "";
        // This uses the same filter as Items. names and extracted grow together, so they stay
        // index-aligned for DeleteMovedOut.
        if (name == ".." || !IsSafeMemberPath(Join(m_current, name)))
            continue;
        if (!Exists(inside + "/" + name)) {
            // A link removed above has been reported already.
            if (std::find(links.begin(), links.end(), Join(m_current, name)) == links.end())
                missing.push_back(name);
            continue;
        }
        names.push_back(name);
        extracted.push_back({ StoredPath(name), (entries[i].attributes & kFileDirectory) != 0 });
    }
    // An archiver that ends well without writing a member (one too old for
    // the archive's version, say) must not pass for a finished copy.
    if (!missing.empty())
        ShowMessage(PluginText(kTextNotExtracted, { command.argv[0], JoinLines(missing) }));
    // The move flag is cleared for MoveOut. Deleting from the archive is done separately, and only
    // for what left the tree.
    MoveOut(inside, names, target, flags & ~kOpMove);
    if (flags & kOpMove)
        DeleteMovedOut(inside, names, extracted);
    return 0;
}

// Only what left the temporary directory whole is deleted from the
// archive: a file the user chose not to replace, or one that could not be
// written, stays where it was.
void ArchiveInstance::DeleteMovedOut(const std::string& inside,
    const std::vector<std::string>& names, const std::vector<ArchiveItem>& items) const
{
    std::vector<ArchiveItem> moved;
    for (size_t i = 0; i < names.size(); ++i) {
        // A name still present in the tree after MoveOut was not moved. items[i] pairs with
        // names[i].
        if (!Exists(inside + "/" + names[i]))
            moved.push_back(items[i]);
    }
    ArchiverProgram program {};
    if (!moved.empty() && ChooseProgram(ArchiverJob::kDelete, program))
        Run(DeleteCommand(program, m_path, moved));
}

int ArchiveInstance::DeleteFiles(FileEntry* entries, int count)
{
    Read();
    std::vector<ArchiveItem> items;
    for (int i = 0; i < count; ++i) {
        std::string name = entries[i].name != nullptr ? entries[i].name : "";
        if (!name.empty() && name != "..")
            items.push_back({ StoredPath(name), (entries[i].attributes & kFileDirectory) != 0 });
    }
    ArchiverProgram program {};
    if (items.empty() || !ChooseProgram(ArchiverJob::kDelete, program))
        return 0;
    Run(DeleteCommand(program, m_path, items));
    return 0;
}

int ArchiveInstance::PutFiles(FileEntry* entries, int count, uint32_t flags)
{
    if (count <= 0)
        return 0;
    // A copy going back where it came from (a member edited through a
    // copy) must reach its own directory, or the edit would be lost: it is
    // staged under that path and added from there. Only the user's own
    // additions are refused below the root.
    bool staged = !m_current.empty() && !m_kind.addsBelowRoot;
    // Without kOpQuiet, the add counts as the user's own and is refused. The text comes from the
    // language resources, not from PluginText.
    if (staged && !(flags & kOpQuiet)) {
        char* text = ResLoadString(ResGetLanguage(), kAddOnlyAtRootText);
        ShowMessage(text != nullptr ? text : "");
        ResFreeString(text);
        return -1;
    }
    ArchiverProgram program {};
    if (!ChooseProgram(ArchiverJob::kAdd, program))
        return -1;
    // Every entry is taken to share the first entry's parent directory.
    std::string source = ParentOf(entries[0].name);
    ExtractedTree stage;
    if (staged && !Stage(entries, count, stage))
        return -1;
    std::vector<ArchiveItem> names;
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        std::string name = LastPart(entries[i].name);
        // Staged names carry the current path, because they are added from the stage root.
        // Unstaged names are bare and relative to source.
        names.push_back({ staged ? Join(m_current, name) : name,
            (entries[i].attributes & kFileDirectory) != 0 });
        lines.push_back(names.back().path);
    }
    ListFile list;
    // A list file is written only for archivers that read their names from one.
    if (AddsFromListFile(program) && !list.Write(lines))
        return -1;
    bool move = (flags & kOpMove) != 0;
    ArchiverCommand command = AddCommand(program, m_path, names, list.Path(),
        staged ? stage.Path() : source, staged ? "" : m_current, move && !staged);
    if (!Run(command))
        return -1;
    for (int i = 0; staged && move && i < count; ++i) {
        std::error_code error;
        // Errors are ignored, so a removal that fails leaves the original in place.
        fs::remove_all(entries[i].name, error);
    }
    return 0;
}

// The entries, linked (or copied, across file systems) under the current
// directory's path in a new hidden directory beside them.
bool ArchiveInstance::Stage(FileEntry* entries, int count, ExtractedTree& stage) const
{
    // A directory whose name would lead out of the stage gets nothing.
    if (!IsSafeMemberPath(m_current))
        return false;
    std::string source = ParentOf(entries[0].name);
    std::error_code error;
    // An empty inside means the stage could not be created beside the sources.
    std::string inside = stage.Create(source) ? Join(stage.Path(), m_current) : "";
    if (inside.empty() || !fs::create_directories(inside, error)) {
        ShowMessage(PluginText(kTextNoTemporary, { source }));
        return false;
    }
    for (int i = 0; i < count; ++i) {
        std::string to = inside + "/" + LastPart(entries[i].name);
        // Hard links are tried first. On any error, the partial result is removed and a plain
        // recursive copy is tried.
        fs::copy(entries[i].name, to,
            fs::copy_options::recursive | fs::copy_options::create_hard_links, error);
        if (error) {
            fs::remove_all(to, error);
            fs::copy(entries[i].name, to, fs::copy_options::recursive, error);
        }
        // A failed copy stops the staging. The caller then returns without running the archiver.
        if (error)
            return false;
    }
    return true;
}
