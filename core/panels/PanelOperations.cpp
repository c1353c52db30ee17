/*
 * Carries panel operations to a module: Run uses the side's own module when it has both the entry
 * and an instance, otherwise a private module 0 instance over a local directory, and calls Ended
 * after any call that ran. Put, MakeDirectory and Delete also tell the side Writing just before
 * the module call. CopyInto picks a route by which sides are local. Between two non-local modules
 * the entries go through a temporary directory, and a move deletes the originals last.
 */
#include "panels/PanelOperations.h"

#include "panels/EntryText.h"
#include "panels/LocalInstance.h"
#include "panels/TemporaryDirectory.h"

#include <optional>

namespace {

// The entry of the instance's directory that a path made there shows as:
// the first component of a relative path. An absolute path may lead
// anywhere, so it names none.
std::optional<std::string> NameInDirectory(std::string_view path)
{
    if (path.empty() || path[0] == '/')
        return std::nullopt;
    // With no slash, find gives npos and the whole path stays: "outer/inner/deepest" gives
    // "outer", and "new" gives "new".
    return std::string(path.substr(0, path.find('/')));
}

// The entries an instance lists, ".." not counted; -1 when it lists none.
int CountEntries(const LocalInstance& instance)
{
    FileEntry* listed = nullptr;
    int count = 0;
    // A failed listing gives -1, which PutCopies reads as entries left behind.
    if (instance.Module().VFindFiles(instance.Instance(), &listed, &count, kOpQuiet) != 0)
        return -1;
    int entries = 0;
    for (int i = 0; i < count; ++i)
        entries += IsParentEntry(listed[i]) ? 0 : 1;
    instance.Module().VFindClose(instance.Instance(), listed, count);
    return entries;
}

// Points the entries at names of their own: the listing they came from is
// read again, and freed, after every operation.
std::vector<std::string> OwnNames(std::vector<FileEntry>& entries)
{
    std::vector<std::string> names;
    // Reserving first stops reallocation, which could move short strings' inline buffers and leave
    // entry names pointing at freed storage.
    names.reserve(entries.size());
    for (FileEntry& entry : entries) {
        names.emplace_back(EntryName(entry));
        entry.name = names.back().data();
    }
    return names;
}

} // namespace

template<typename Entry, typename Call>
int PanelOperations::Run(Entry PluginRecord::*entry, uint32_t flags, Call call)
{
    int result = -1;
    // A local side lacking the entry or an instance falls to module 0; any other side gives -1.
    if (m_side.Module().*entry != nullptr && m_side.Instance() != nullptr) {
        result = call(m_side.Module().*entry, m_side.Instance());
    } else if (m_side.IsLocal()) {
        LocalInstance helper(m_side.Directory().c_str(), flags, m_side.Panel());
        // Returning before Ended means the side rereads nothing when nothing ran.
        if (helper.Instance() == nullptr || helper.Module().*entry == nullptr)
            return -1;
        result = call(helper.Module().*entry, helper.Instance());
    } else {
        return -1;
    }
    // Ended follows every call that ran, whatever its result.
    m_side.Ended();
    return result;
}

int PanelOperations::Get(
    FileEntry* entries, int count, const char* destination, uint32_t flags, uint64_t totalBytes)
{
    return Run(&PluginRecord::VGetFiles, flags, [&](VGetFilesFn get, VInstance instance) {
        return get(instance, entries, count, destination, flags, totalBytes);
    });
}

int PanelOperations::Put(FileEntry* entries, int count, uint32_t flags, uint64_t totalBytes)
{
    return Run(&PluginRecord::VPutFiles, flags, [&](VPutFilesFn put, VInstance instance) {
        m_side.Writing();
        return put(instance, entries, count, flags, totalBytes);
    });
}

int PanelOperations::MakeDirectory(const char* name, uint32_t flags)
{
    return Run(
        &PluginRecord::VCreateDirectory, flags, [&](VCreateDirectoryFn make, VInstance instance) {
            m_side.Writing();
            int result = make(instance, name, flags);
            // Only a successful make of a relative name is reported, as the name's first
            // component.
            if (std::optional<std::string> made = NameInDirectory(name); made && result == 0)
                m_side.MadeDirectory(*made);
            return result;
        });
}

int PanelOperations::Delete(FileEntry* entries, int count, uint32_t flags)
{
    return Run(&PluginRecord::VDeleteFiles, flags, [&](VDeleteFilesFn remove, VInstance instance) {
        m_side.Writing();
        return remove(instance, entries, count, flags);
    });
}

int PanelOperations::GetBatch(Batch batch, const char* destination, uint32_t flags)
{
    // An empty batch returns -1 before Run, so the side hears nothing.
    if (batch.entries.empty())
        return -1;
    return Get(batch.entries.data(), static_cast<int>(batch.entries.size()), destination, flags,
        batch.totalBytes);
}

void PanelOperations::CopyInto(PanelOperations& partner, Batch batch, uint32_t flags)
{
    if (batch.entries.empty())
        return;
    if (!m_side.IsLocal() && partner.m_side.IsLocal()) {
        // The local copy keeps c_str valid through the get, and kOpMove reaches the module
        // unchanged.
        std::string directory = partner.m_side.Directory();
        GetBatch(std::move(batch), directory.c_str(), flags);
        return;
    }
    if (!m_side.IsLocal()) {
        CopyBetweenModules(partner, std::move(batch), flags);
        return;
    }
    std::vector<std::string> paths;
    paths.reserve(batch.entries.size());
    // This side is local: each entry is renamed to its full path, the reserve keeping the pointers
    // stable, and the partner puts those paths.
    for (FileEntry& entry : batch.entries) {
        paths.push_back(PathIn(m_side.Directory(), EntryName(entry)));
        entry.name = paths.back().data();
    }
    partner.Put(
        batch.entries.data(), static_cast<int>(batch.entries.size()), flags, batch.totalBytes);
}

void PanelOperations::CopyBetweenModules(PanelOperations& partner, Batch batch, uint32_t flags)
{
    // The names are copied out because Get's Ended may free the listing the entries point into,
    // while Delete still needs them.
    std::vector<std::string> names = OwnNames(batch.entries);
    TemporaryDirectory directory;
    // kOpMove is stripped so the originals stay until the partner holds every copy; any failure,
    // or a plain copy's success, ends here.
    if (!directory.Create()
        || Get(batch.entries.data(), static_cast<int>(batch.entries.size()),
               directory.Path().c_str(), flags & ~kOpMove, batch.totalBytes)
            != 0
        || PutCopies(partner, directory.Path(), flags) != 0 || !(flags & kOpMove))
        return;
    Delete(batch.entries.data(), static_cast<int>(batch.entries.size()),
        kOpQuiet | kOpDeleteNonEmpty | kOpDeleteReadOnly);
}

// Moves everything in `directory` into the partner: 0 when nothing is left
// behind.
int PanelOperations::PutCopies(
    PanelOperations& partner, const std::string& directory, uint32_t flags)
{
    // What reached the temporary directory is read back from disk through module 0.
    LocalInstance copies(directory.c_str(), flags, m_side.Panel());
    FileEntry* listed = nullptr;
    int count = 0;
    if (copies.Instance() == nullptr
        || copies.Module().VFindFiles(copies.Instance(), &listed, &count, kOpQuiet) != 0)
        return -1;
    std::vector<std::string> paths;
    std::vector<FileEntry> entries;
    paths.reserve(count);
    for (int i = 0; i < count; ++i) {
        if (IsParentEntry(listed[i]))
            continue;
        paths.push_back(directory + "/" + std::string(EntryName(listed[i])));
        entries.push_back(listed[i]);
        entries.back().name = paths.back().data();
    }
    // The put always moves, so every copy the partner takes leaves the directory; its result is
    // unchecked.
    if (!entries.empty())
        partner.Put(entries.data(), static_cast<int>(entries.size()), flags | kOpMove, 0);
    copies.Module().VFindClose(copies.Instance(), listed, count);
    // Listing again decides: copies that a refusing partner left behind make this -1, so the
    // originals are kept.
    return CountEntries(copies) == 0 ? 0 : -1;
}

std::string PanelOperations::PathIn(std::string directory, std::string_view name)
{
    // An empty directory gains a slash too, so "" and "a.txt" give "/a.txt".
    if (directory.empty() || directory.back() != '/')
        directory += '/';
    return directory.append(name);
}
