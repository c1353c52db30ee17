// Listings of an instance's directory. A listing is one block: the entries
// first, then every name, so that a large directory costs one allocation
// and FS_VFindClose frees it at once.
#include "fsmodule/FsInstance.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The description and second text of every entry; never freed.
char kNoText[] = "";

struct FindCloser {
    void operator()(FsFindContext* context) const { FsFindClose(context); }
};
using FindContext = std::unique_ptr<FsFindContext, FindCloser>;

FileEntry MakeEntry(const FsEntry& found, char* name)
{
    FileEntry entry {};
    entry.size = sizeof(FileEntry);
    entry.reserved1 = found.flags;
    entry.name = name;
    entry.SetFileSize(found.size);
    entry.attributes = found.attributes;
    entry.creationTime = found.creationTime;
    entry.modificationTime = found.modificationTime;
    entry.accessTime = found.accessTime;
    entry.description = kNoText;
    entry.secondText = kNoText;
    return entry;
}

// The entries and their names in one block; null when memory ran out.
FileEntry* Build(const FsEntry* found, int count)
{
    size_t names = 0;
    for (int i = 0; i < count; ++i)
        names += strlen(found[i].name) + 1;
    size_t table = sizeof(FileEntry) * static_cast<size_t>(count);
    auto* block = static_cast<char*>(malloc(table + names));
    if (block == nullptr)
        return nullptr;
    auto* entries = reinterpret_cast<FileEntry*>(block);
    char* name = block + table;
    for (int i = 0; i < count; ++i) {
        entries[i] = MakeEntry(found[i], name);
        name = stpcpy(name, found[i].name) + 1;
    }
    return entries;
}

// What is left of a directory that cannot be listed: the way out.
FileEntry* WayUp()
{
    FsEntry up {};
    up.name = const_cast<char*>("..");
    up.attributes = kFsDirectory;
    return Build(&up, 1);
}

// One listing: 1 when it worked (an empty directory too), 0 when the
// directory could not be read, -1 when the listing cannot even start.
int TryList(const std::string& directory, FileEntry** entries, int* count)
{
    FindContext context(FsFindInit(directory.c_str(), "*", kFsAllAttr));
    if (context == nullptr)
        return -1;
    int found = 0;
    FsEntry* list = FsFind(context.get(), 0, &found);
    if (list == nullptr && KeGetError() != KeErr::NoMoreFiles) {
        // Closing the listing must not hide why it failed.
        int code = KeGetError();
        context.reset();
        KeSetError(code);
        return 0;
    }
    *entries = found > 0 ? Build(list, found) : nullptr;
    if (found > 0 && *entries == nullptr) {
        KeSetError(KeErr::NotEnoughMemory);
        return 0;
    }
    *count = found;
    return 1;
}

} // namespace

int FS_VFindFiles(VInstance handle, FileEntry** entries, int* count, uint32_t flags)
{
    FsInstance* instance = FsInstanceOf(handle);
    if (instance == nullptr || entries == nullptr || count == nullptr)
        return -1;
    *entries = nullptr;
    *count = 0;
    for (;;) {
        int listed = TryList(instance->directory, entries, count);
        if (listed != 0)
            return listed > 0 ? 0 : -1;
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

int FS_VFindClose(VInstance, FileEntry* entries, int)
{
    free(entries);
    return 0;
}
