// A small archive plug-in for the panels' tests, standing in for the real
// archive plug-ins: it opens files that begin with the line "VTA1", lists
// their members as directories, copies members out and files in, deletes
// and makes directories, and leaves its level through the panel when asked
// for ".." at its root. Every change is written to the archive file at
// once.
//
// The format: the line "VTA1", then one record per member, "D path" for a
// directory, or "F size path" followed by exactly `size` bytes of data.
// Paths use "/" and have no "/" at either end.
#include "vantor/Plugin.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Read refuses a file whose first line differs from this, so VOpenFile turns down anything that is
// not this format.
constexpr char kMagic[] = "VTA1";

struct Member {
    bool directory = false;
    std::string data;
};

struct Archive {
    std::string file;
    std::string title;
    // "a/b" when inside directory b of a, and "" at the root.
    std::string current; // "" at the root
    std::string shown; // "/" + current
    std::map<std::string, Member> members;
    VFilePanel* panel = nullptr;
};

Archive& Of(VInstance instance) { return *static_cast<Archive*>(instance); }

std::string Join(const std::string& directory, const std::string& name)
{
    // At the root the name stands alone: Join("", "x") is "x", but Join("a", "x") is "a/x".
    return directory.empty() ? name : directory + "/" + name;
}

std::string Parent(const std::string& path)
{
    size_t slash = path.rfind('/');
    // Parent("a/b/c") is "a/b", and Parent("a") is "", the root.
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

// With no slash, rfind gives npos and npos + 1 wraps to 0, so BaseName("a") is "a" while
// BaseName("a/b") is "b".
std::string BaseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

bool Read(const std::string& file, std::map<std::string, Member>* members)
{
    std::ifstream in(file, std::ios::binary);
    std::string line;
    if (!std::getline(in, line) || line != kMagic)
        return false;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        char kind = 0;
        fields >> kind;
        Member member;
        if (kind == 'F') {
            size_t size = 0;
            // The header line "F 5 a/b" gives size 5; the next get() skips the single space before
            // the path.
            fields >> size;
            member.data.resize(size);
            fields.get();
            std::string path;
            std::getline(fields, path);
            // The data is read straight after the header's newline, and Write puts no newline
            // after it, so the next record's line begins right after the last data byte.
            in.read(member.data.data(), static_cast<std::streamsize>(size));
            (*members)[path] = member;
        } else if (kind == 'D') {
            std::string path;
            fields.get();
            std::getline(fields, path);
            member.directory = true;
            (*members)[path] = member;
        } else {
            // A line with any other first character makes the whole file unreadable.
            return false;
        }
    }
    return true;
}

void Write(const Archive& archive)
{
    // The new contents go to a side file first; the inner scope closes it before the rename
    // replaces the archive with it.
    std::string temporary = archive.file + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << kMagic << "\n";
        for (const auto& [path, member] : archive.members) {
            if (member.directory)
                out << "D " << path << "\n";
            else
                out << "F " << member.data.size() << " " << path << "\n" << member.data;
        }
    }
    fs::rename(temporary, archive.file);
}

// The members directly inside `directory`.
std::vector<std::string> Children(const Archive& archive, const std::string& directory)
{
    std::vector<std::string> children;
    // Each call scans every member, so listing or erasing a directory costs time in proportion to
    // the whole archive.
    for (const auto& [path, member] : archive.members) {
        if (Parent(path) == directory)
            children.push_back(path);
    }
    return children;
}

void Erase(Archive& archive, const std::string& path)
{
    // Children go first, so a directory's whole tree leaves the map. Erasing a path that is not
    // there changes nothing.
    for (const std::string& child : Children(archive, path))
        Erase(archive, child);
    archive.members.erase(path);
}

// Copies member `path` (a tree for a directory) to the local `target`.
bool Extract(const Archive& archive, const std::string& path, const fs::path& target)
{
    // at() throws std::out_of_range for a missing path; VGetFiles checks that the path exists
    // before calling.
    const Member& member = archive.members.at(path);
    std::error_code error;
    if (!member.directory) {
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out << member.data;
        return static_cast<bool>(out);
    }
    // A failure here is kept in `error` and reported only after the children have been tried.
    fs::create_directories(target, error);
    for (const std::string& child : Children(archive, path)) {
        if (!Extract(archive, child, target / BaseName(child)))
            return false;
    }
    return !error;
}

// Stores the local file or tree `source` as member `path`.
void Store(Archive& archive, const fs::path& source, const std::string& path)
{
    Member member;
    if (fs::is_directory(source)) {
        member.directory = true;
        // The directory is entered before its contents, so an empty local directory still becomes
        // a member.
        archive.members[path] = member;
        for (const auto& item : fs::directory_iterator(source))
            Store(archive, item.path(), Join(path, item.path().filename().string()));
        return;
    }
    std::ifstream in(source, std::ios::binary);
    member.data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    archive.members[path] = member;
}

FileEntry EntryOf(const std::string& name, const Member* member)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    // The three strings are from strdup and are released with free in VFindClose.
    entry.name = strdup(name.c_str());
    // A null member stands for the ".." entry, shown as a directory of size 0.
    entry.attributes = member == nullptr || member->directory ? kFileDirectory : kFileArchive;
    entry.SetFileSize(member != nullptr ? member->data.size() : 0);
    entry.description = strdup("");
    entry.secondText = strdup("");
    return entry;
}

} // namespace

VEXTERN_C
{
    VEXPORT VInstance VOpenFile(int, const char* path, VFilePanel* panel)
    {
        std::map<std::string, Member> members;
        // Nothing is allocated unless the file reads as a whole; a failed read gives null.
        if (!Read(path, &members))
            return nullptr;
        auto* archive = new Archive;
        archive->file = path;
        // "/tmp/x.vta" gives the title "x.vta:".
        archive->title = BaseName(path) + ":";
        archive->shown = "/";
        archive->members = std::move(members);
        archive->panel = panel;
        return archive;
    }

    VEXPORT int VClosePlugin(VInstance instance)
    {
        delete &Of(instance);
        return 0;
    }

    VEXPORT const char* VGetTitle(VInstance instance) { return Of(instance).title.c_str(); }

    VEXPORT const char* VGetDirectory(VInstance instance) { return Of(instance).shown.c_str(); }

    // ".." at the root leaves the archive: the panel closes this instance
    // inside the call.
    VEXPORT int VSetDirectory(VInstance instance, const char* path, uint32_t)
    {
        Archive& archive = Of(instance);
        std::string target;
        if (std::strcmp(path, "..") == 0) {
            if (archive.current.empty())
                return VPanelClosePlugin(archive.panel) == 1 ? 0 : -1;
            target = Parent(archive.current);
        } else if (path[0] == '/') {
            // "/a/b/" becomes "a/b", and "/" becomes "", the root.
            target = std::string(path + 1);
            while (!target.empty() && target.back() == '/')
                target.pop_back();
        } else {
            target = Join(archive.current, path);
        }
        auto found = archive.members.find(target);
        // The root always exists. Any other target must be a member that is a directory, or the
        // current directory stays as it was.
        if (!target.empty() && (found == archive.members.end() || !found->second.directory))
            return -1;
        archive.current = target;
        archive.shown = "/" + target;
        return 0;
    }

    VEXPORT int VFindFiles(VInstance instance, FileEntry * *entries, int* count, uint32_t)
    {
        Archive& archive = Of(instance);
        std::vector<std::string> children = Children(archive, archive.current);
        *entries = new FileEntry[children.size() + 1];
        (*entries)[0] = EntryOf("..", nullptr);
        for (size_t i = 0; i < children.size(); ++i)
            (*entries)[i + 1] = EntryOf(BaseName(children[i]), &archive.members[children[i]]);
        *count = static_cast<int>(children.size() + 1);
        return 0;
    }

    VEXPORT int VFindClose(VInstance, FileEntry * entries, int count)
    {
        for (int i = 0; i < count; ++i) {
            free(entries[i].name);
            free(entries[i].description);
            free(entries[i].secondText);
        }
        delete[] entries;
        return 0;
    }

    // Into a directory each member keeps its name; one member may also be
    // given a new name.
    VEXPORT int VGetFiles(VInstance instance, FileEntry * entries, int count,
        const char* destination, uint32_t flags, uint64_t)
    {
        Archive& archive = Of(instance);
        fs::path target(destination);
        // When the destination is not a directory, each member is extracted to that path itself,
        // which is how a single member gets a new name.
        bool intoDirectory = fs::is_directory(target);
        for (int i = 0; i < count; ++i) {
            std::string path = Join(archive.current, entries[i].name);
            if (archive.members.count(path) == 0)
                return -1;
            if (!Extract(archive, path, intoDirectory ? target / entries[i].name : target))
                return -1;
            if (flags & kOpMove)
                Erase(archive, path);
        }
        // Copying out leaves the archive as it was, so the file is rewritten only when members
        // were moved out.
        if (flags & kOpMove)
            Write(archive);
        return 0;
    }

    // Refuses while VANTOR_TEST_REFUSE_PUT is set, as an archiver that
    // fails would.
    VEXPORT int VPutFiles(
        VInstance instance, FileEntry * entries, int count, uint32_t flags, uint64_t)
    {
        Archive& archive = Of(instance);
        // Nothing is stored or removed when the call refuses.
        if (std::getenv("VANTOR_TEST_REFUSE_PUT") != nullptr)
            return -1;
        for (int i = 0; i < count; ++i) {
            fs::path source(entries[i].name);
            // Each entry name is a local path; the member keeps only its last component, placed in
            // the current directory. A member already at that path is replaced.
            Store(archive, source, Join(archive.current, source.filename().string()));
            if (flags & kOpMove)
                fs::remove_all(source);
        }
        // The archive is written once, after every entry is stored.
        Write(archive);
        return 0;
    }

    VEXPORT int VDeleteFiles(VInstance instance, FileEntry * entries, int count, uint32_t)
    {
        Archive& archive = Of(instance);
        for (int i = 0; i < count; ++i)
            Erase(archive, Join(archive.current, entries[i].name));
        Write(archive);
        return 0;
    }

    VEXPORT int VCreateDirectory(VInstance instance, const char* name, uint32_t)
    {
        Archive& archive = Of(instance);
        Member directory;
        directory.directory = true;
        // An existing member at this path, a file included, is replaced by an empty directory.
        archive.members[Join(archive.current, name)] = directory;
        Write(archive);
        return 0;
    }
}
