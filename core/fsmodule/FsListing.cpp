// Listings of an instance's directory. A listing is one block: the entries
// first, then every name, so that a large directory costs one allocation
// and one free. The names are read first, so that the block is allocated at
// its size and each entry is made in its place: no list of a million
// entries is built and then copied. The blocks of a large directory come
// in huge pages (ByteBlock): a million entries fill about seventy
// megabytes, and faulting them in page by page is a good part of the time
// a listing takes. FS_VFindFiles copies such a listing into the plug-in
// interface's records.
#include "fsmodule/FsListing.h"

#include "fsmodule/FsInstance.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "platform/ByteBlock.h"
#include "platform/FsCore.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <new>
#include <vector>

namespace {

// The description and second text of every entry; never freed.
char kNoText[] = "";

FsListEntry MakeEntry(const FsEntry& found, char* name)
{
    return { name, found.size, found.creationTime, found.modificationTime, found.accessTime,
        found.attributes, static_cast<uint16_t>(found.flags), 0 };
}

// The names of a directory as readdir gives them, each with its type
// before it and a zero byte after it, in blocks that are never moved.
class NameList {
public:
    void Add(unsigned char type, const char* name)
    {
        size_t length = strlen(name) + 1;
        if (m_blocks.empty() || m_blocks.back().used + 1 + length > m_blocks.back().bytes.Size())
            m_blocks.push_back({ ByteBlock::Allocate(NextBlockSize()), 0 });
        Block& block = m_blocks.back();
        char* at = block.bytes.Data() + block.used;
        at[0] = static_cast<char>(type);
        memcpy(at + 1, name, length);
        block.used += 1 + length;
        m_nameBytes += length;
        ++m_count;
    }
    int Count() const { return m_count; }
    size_t NameBytes() const { return m_nameBytes; }

    // Calls `each(type, name)` in the order they were added.
    template<typename Each> void ForEach(Each each) const
    {
        for (const Block& block : m_blocks) {
            for (const char* at = block.bytes.Data(); at < block.bytes.Data() + block.used;) {
                each(static_cast<unsigned char>(at[0]), at + 1);
                at += 2 + strlen(at + 1);
            }
        }
    }

private:
    struct Block {
        ByteBlock bytes;
        size_t used;
    };
    // Small for the many small directories, growing to huge pages for the
    // few large ones. NAME_MAX is 255: a name always fits a block.
    size_t NextBlockSize() const
    {
        constexpr size_t kFirst = 16 * 1024;
        constexpr size_t kLargest = 2 * 1024 * 1024;
        return std::min(kLargest, kFirst << std::min<size_t>(m_blocks.size(), 7));
    }
    std::vector<Block> m_blocks;
    size_t m_nameBytes = 0;
    int m_count = 0;
};

// The names of the directory open as `dir`, but ".", and ".." at the root.
void ReadNames(DIR* dir, NameList& names)
{
    bool root = FsIsRoot(dirfd(dir));
    while (const dirent* item = readdir(dir)) {
        const char* name = item->d_name;
        bool dots = name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
        if (!dots || (name[1] == '.' && !root))
            names.Add(item->d_type, name);
    }
}

// The head of a listing's block, before its records: what gives the block
// back.
struct BlockHead {
    ByteBlock block;
};
static_assert(sizeof(BlockHead) % alignof(FsListEntry) == 0);

// A listing's block with room for `count` records and `nameBytes` of names
// after them (`*text`); null when memory ran out.
FsListEntry* NewListing(int count, size_t nameBytes, char** text)
{
    size_t table = sizeof(FsListEntry) * static_cast<size_t>(count);
    ByteBlock block;
    try {
        block = ByteBlock::Allocate(sizeof(BlockHead) + table + nameBytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    char* start = block.Data();
    new (start) BlockHead { std::move(block) };
    *text = start + sizeof(BlockHead) + table;
    return reinterpret_cast<FsListEntry*>(start + sizeof(BlockHead));
}

// The entries of the names in one block, each looked at; entries gone
// meanwhile are left out. Null when memory ran out.
FsListEntry* Build(int dirFd, const NameList& names, int* count)
{
    char* text = nullptr;
    FsListEntry* entries = NewListing(names.Count(), names.NameBytes(), &text);
    if (entries == nullptr)
        return nullptr;
    int made = 0;
    names.ForEach([&](unsigned char type, const char* name) {
        FsEntry found {};
        if (!FsLookAt(dirFd, name, type, found))
            return;
        char* end = stpcpy(text, name) + 1;
        entries[made++] = MakeEntry(found, text);
        text = end;
    });
    *count = made;
    return entries;
}

// What is left of a directory that cannot be listed: the way out.
FsListEntry* WayUp()
{
    char* text = nullptr;
    FsListEntry* entry = NewListing(1, 3, &text);
    if (entry == nullptr)
        return nullptr;
    FsEntry up {};
    up.attributes = kFsDirectory;
    *entry = MakeEntry(up, strcpy(text, ".."));
    return entry;
}

// One listing: true when it worked (an empty directory too), false when
// the directory could not be read (the error is set).
bool TryList(const std::string& directory, FsListEntry** entries, int* count)
{
    FsDirPtr dir = FsOpenDir(directory);
    if (dir == nullptr)
        return false;
    NameList names;
    try {
        ReadNames(dir.get(), names);
    } catch (const std::bad_alloc&) {
        KeSetError(KeErr::NotEnoughMemory);
        return false;
    }
    *count = 0;
    *entries = names.Count() > 0 ? Build(dirfd(dir.get()), names, count) : nullptr;
    if (names.Count() > 0 && *entries == nullptr) {
        KeSetError(KeErr::NotEnoughMemory);
        return false;
    }
    return true;
}

// The plug-in interface's records of a listing, in one block like it.
FileEntry* ToFileEntries(const FsListEntry* listed, int count)
{
    size_t table = sizeof(FileEntry) * static_cast<size_t>(count);
    size_t names = 0;
    for (int i = 0; i < count; ++i)
        names += strlen(listed[i].name) + 1;
    auto* block = static_cast<char*>(malloc(table + names));
    if (block == nullptr)
        return nullptr;
    auto* entries = reinterpret_cast<FileEntry*>(block);
    char* text = block + table;
    for (int i = 0; i < count; ++i) {
        entries[i] = FsMakeFileEntry(listed[i]);
        entries[i].name = text;
        text = stpcpy(text, listed[i].name) + 1;
    }
    return entries;
}

} // namespace

int FsListFiles(VInstance handle, FsListEntry** entries, int* count, uint32_t flags)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr || entries == nullptr || count == nullptr)
        return -1;
    *entries = nullptr;
    *count = 0;
    for (;;) {
        if (TryList(instance->directory, entries, count))
            return 0;
        if (flags & kOpQuiet)
            break;
        FsBox box = FsErrorBox(instance->directory, KeGetError(), kRetryCancel, VMsgBox::kRetry);
        if (FsShowBox(box) != VMsgBox::kRetry)
            break;
    }
    if (instance->directory != "/") {
        *entries = WayUp();
        *count = *entries != nullptr ? 1 : 0;
    }
    return 0;
}

void FsListClose(FsListEntry* entries)
{
    if (entries == nullptr)
        return;
    auto* head = reinterpret_cast<BlockHead*>(entries) - 1;
    ByteBlock block = std::move(head->block);
    head->~BlockHead();
}

FileEntry FsMakeFileEntry(const FsListEntry& listed)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.reserved1 = listed.flags;
    entry.name = listed.name;
    entry.SetFileSize(listed.size);
    entry.attributes = listed.attributes;
    entry.creationTime = listed.creationTime;
    entry.modificationTime = listed.modificationTime;
    entry.accessTime = listed.accessTime;
    entry.panelFlags = listed.panelFlags;
    entry.description = kNoText;
    entry.secondText = kNoText;
    return entry;
}

int FS_VFindFiles(VInstance handle, FileEntry** entries, int* count, uint32_t flags)
{
    if (entries == nullptr || count == nullptr)
        return -1;
    FsListEntry* listed = nullptr;
    int listedCount = 0;
    if (FsListFiles(handle, &listed, &listedCount, flags) != 0)
        return -1;
    *entries = listedCount > 0 ? ToFileEntries(listed, listedCount) : nullptr;
    FsListClose(listed);
    if (listedCount > 0 && *entries == nullptr) {
        KeSetError(KeErr::NotEnoughMemory);
        return -1;
    }
    *count = listedCount;
    return 0;
}

int FS_VFindClose(VInstance, FileEntry* entries, int)
{
    free(entries);
    return 0;
}
