/*
 * Serves one gzip or bzip2 file as a panel directory that lists ".." and the single file it
 * decompresses to. The format is whichever one the library's ThisFormat() returns. VOpenFile
 * checks the file's signature and allocates a CompressedFile, which every later entry point
 * reaches through Of until VClosePlugin deletes it. Listing reads the member's name, time and size
 * from the header. Getting a file decompresses a copy, and putting one compresses a copy and
 * renames it over the compressed file; both run the format's external program through Run inside a
 * temporary tree.
 */
#include "CompressedPlugin.h"

#include "ArchiveHost.h"
#include "ExtractedTree.h"
#include "FileSource.h"
#include "vantor/Fs.h"
#include "vantor/Plugin.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Per-instance state. title only backs the pointer VGetTitle returns, so that pointer stays valid
// until the next VGetTitle or the close.
struct CompressedFile {
    std::string path;
    std::string title;
    VFilePanel* panel = nullptr;
};

// The instance must be one returned by VOpenFile and not yet passed to VClosePlugin.
CompressedFile& Of(VInstance instance) { return *static_cast<CompressedFile*>(instance); }

bool IsThisFormat(ByteSource& source)
{
    // Formats are told apart by address: only a library whose ThisFormat returns kGzipFormat
    // itself checks for gzip, and any other checks for bzip2.
    return &ThisFormat() == &kGzipFormat ? IsGzip(source) : IsBzip2(source);
}

std::string ParentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // For example, "dir/a.gz" gives "dir", "/a.gz" gives "/", and "a.gz" with no slash gives ".".
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The member's name and what the header tells of it.
CompressedMember ReadMember(const std::string& path, std::string& name)
{
    FileSource source(path);
    CompressedMember member;
    // Only gzip headers are read. For bzip2, or a gzip header that fails to read, the member stays
    // default-constructed, so the name rests on what MemberName makes of the path.
    if (&ThisFormat() == &kGzipFormat)
        member = ReadGzipHeader(source).value_or(CompressedMember {});
    name = MemberName(ThisFormat(), path, member.storedName);
    return member;
}

FileEntry Entry(const char* name)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    // The strings are strdup'd, so the list owns them and VFindClose releases them with free.
    entry.name = strdup(name);
    entry.description = strdup("");
    entry.secondText = strdup("");
    return entry;
}

bool Run(const std::vector<std::string>& argv)
{
    // A missing program is reported together with the package that supplies it, and nothing is
    // run.
    if (!ProgramExists(argv[0])) {
        ShowMessage(PluginText(kTextMissingProgram, { argv[0], ThisFormat().package }));
        return false;
    }
    // A nonzero status, for example 1, is shown to the user with that number and makes Run return
    // false.
    int status = RunOnUserScreen(argv, "");
    if (status != 0)
        ShowMessage(PluginText(kTextProgramFailed, { argv[0], std::to_string(status) }));
    return status == 0;
}

std::string Absolute(const std::string& path)
{
    std::error_code error;
    // The error_code overload throws nothing; on failure it yields an empty path.
    return fs::absolute(path, error).string();
}

// Unpacks a copy of the file inside a private directory beside the
// target, then moves the result into place with the local module. The
// compressed file stays as it is.
int Extract(const CompressedFile& file, const std::string& destination, uint32_t flags)
{
    std::string name;
    ReadMember(file.path, name);
    std::string target = Absolute(destination);
    // If the destination is an existing directory, the temporary tree goes inside it; otherwise it
    // goes in the destination's parent.
    std::string beside = IsDirectory(target) ? target : ParentOf(target);
    ExtractedTree tree;
    if (!tree.Create(beside)) {
        ShowMessage(PluginText(kTextNoTemporary, { beside }));
        return -1;
    }
    // The copy is named as the member plus the format suffix, so decompressing it with -d leaves
    // exactly tree/name, which the check below looks for.
    std::string packed = tree.Path() + "/" + name + ThisFormat().suffix;
    std::error_code error;
    if (!fs::copy_file(file.path, packed, error)
        || !Run({ ThisFormat().program, "-d", "-f", "--", packed })
        || !Exists(tree.Path() + "/" + name))
        return -1;
    MoveOut(tree.Path(), { name }, target, flags & ~kOpMove);
    return 0;
}

// Packs a copy of the file beside the compressed file and puts the result
// in its place: a failure leaves the compressed file as it was.
int Replace(const CompressedFile& file, const std::string& source, uint32_t flags)
{
    ExtractedTree tree;
    // The tree sits in the compressed file's own directory, so the final rename stays within that
    // directory.
    std::string directory = ParentOf(Absolute(file.path));
    if (!tree.Create(directory)) {
        ShowMessage(PluginText(kTextNoTemporary, { directory }));
        return -1;
    }
    // The copy keeps the source's file name; compressing it with -f leaves copy + suffix, which is
    // the name renamed below.
    std::string copy = tree.Path() + "/" + fs::path(source).filename().string();
    std::error_code error;
    if (!fs::copy_file(source, copy, error) || !Run({ ThisFormat().program, "-f", "--", copy }))
        return -1;
    // fs::rename replaces an existing file.path in a single step on POSIX systems.
    fs::rename(copy + ThisFormat().suffix, file.path, error);
    if (error)
        return -1;
    if (flags & kOpMove)
        fs::remove(source, error);
    return 0;
}

} // namespace

VEXTERN_C
{
    VEXPORT int VInitialize(const PluginInitRecord* record, int)
    {
        SetPluginLibrary(record->library);
        return 0;
    }

    VEXPORT VInstance VOpenFile(int, const char* path, VFilePanel* panel)
    {
        FileSource source(path);
        // Returning nullptr for a file that cannot be opened or has another signature tells the
        // host this plug-in does not take the file.
        if (!source.IsOpen() || !IsThisFormat(source))
            return nullptr;
        return new CompressedFile { path, "", panel };
    }

    VEXPORT int VClosePlugin(VInstance instance)
    {
        delete &Of(instance);
        return 0;
    }

    VEXPORT int VSetDirectory(VInstance instance, const char* path, uint32_t)
    {
        if (std::strcmp(path, "..") == 0)
            return VPanelClosePlugin(Of(instance).panel) == 1 ? 0 : -1;
        return 0;
    }

    VEXPORT const char* VGetTitle(VInstance instance)
    {
        CompressedFile& file = Of(instance);
        // The title is rebuilt on every call from the format's title and the path.
        file.title = std::string(ThisFormat().title) + file.path;
        return file.title.c_str();
    }

    VEXPORT int VFindFiles(VInstance instance, FileEntry * *entries, int* count, uint32_t)
    {
        CompressedFile& file = Of(instance);
        // Room for two entries is allocated up front. The count starts at 1, so an unreadable file
        // lists only "..", and the unused second slot stays zeroed from calloc.
        auto* list = static_cast<FileEntry*>(calloc(2, sizeof(FileEntry)));
        if (list == nullptr)
            return -1;
        list[0] = Entry("..");
        list[0].attributes = kFileDirectory;
        *entries = list;
        *count = 1;
        FileSource source(file.path);
        if (!source.IsOpen())
            return 0;
        std::string name;
        CompressedMember member = ReadMember(file.path, name);
        list[1] = Entry(name.c_str());
        list[1].attributes = kFileArchive;
        list[1].modificationTime = member.modificationTime;
        list[1].SetFileSize(member.size);
        // The file size comes from the header; the packed size is the compressed file's own size.
        list[1].SetPackedSize(source.Size());
        *count = 2;
        return 0;
    }

    VEXPORT int VFindClose(VInstance, FileEntry * entries, int count)
    {
        // Only the first count entries are freed, matching the count VFindClose receives from
        // VFindFiles.
        for (int i = 0; i < count; ++i) {
            free(entries[i].name);
            free(entries[i].description);
            free(entries[i].secondText);
        }
        free(entries);
        return 0;
    }

    VEXPORT int VGetFiles(VInstance instance, FileEntry * entries, int count,
        const char* destination, uint32_t flags, uint64_t)
    {
        // Only a single selected entry is extracted; any other count returns 0 and does nothing.
        if (count != 1 || entries == nullptr)
            return 0;
        return Extract(Of(instance), destination, flags);
    }

    // One file replaces the compressed file's contents; more mean nothing.
    VEXPORT int VPutFiles(
        VInstance instance, FileEntry * entries, int count, uint32_t flags, uint64_t)
    {
        if (count != 1 || entries == nullptr || entries[0].name == nullptr)
            return 0;
        return Replace(Of(instance), entries[0].name, flags);
    }
}
