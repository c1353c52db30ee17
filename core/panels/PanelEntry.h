// PanelEntry: one row of a file panel, read the same way whichever kind of
// record holds the entry: a module's FileEntry, or module 0's own compact
// record (FsListEntry). It is a tagged pointer, as small as the pointer a
// row used to be; the listing that made it owns what it points to.
#pragma once

#include "fsmodule/FsListing.h"
#include "vantor/Plugin.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

class PanelEntry {
public:
    PanelEntry() = default;
    explicit PanelEntry(FileEntry* record)
        : m_bits(reinterpret_cast<uintptr_t>(record))
    { }
    explicit PanelEntry(FsListEntry* local)
        : m_bits(reinterpret_cast<uintptr_t>(local) | kLocal)
    { }

    explicit operator bool() const { return m_bits != 0; }
    bool operator==(const PanelEntry&) const = default;
    bool operator==(std::nullptr_t) const { return m_bits == 0; }

    // "" when a module left the name out.
    const char* NameText() const
    {
        const char* name = IsLocal() ? Local()->name : Record()->name;
        return name != nullptr ? name : "";
    }
    std::string_view Name() const { return NameText(); }
    uint64_t FileSize() const { return IsLocal() ? Local()->size : Record()->FileSize(); }
    uint64_t PackedSize() const { return IsLocal() ? 0 : Record()->PackedSize(); }
    uint32_t Attributes() const { return IsLocal() ? Local()->attributes : Record()->attributes; }
    int64_t CreationTime() const
    {
        return IsLocal() ? Local()->creationTime : Record()->creationTime;
    }
    int64_t ModificationTime() const
    {
        return IsLocal() ? Local()->modificationTime : Record()->modificationTime;
    }
    int64_t AccessTime() const { return IsLocal() ? Local()->accessTime : Record()->accessTime; }
    // "" when there is none.
    const char* Description() const { return IsLocal() ? "" : OrEmpty(Record()->description); }
    const char* SecondText() const { return IsLocal() ? "" : OrEmpty(Record()->secondText); }
    uint32_t PanelFlags() const { return IsLocal() ? Local()->panelFlags : Record()->panelFlags; }
    // The module's own field (FileEntry::reserved1; module 0's FsEntry flags).
    uint32_t ModuleFlags() const { return IsLocal() ? Local()->flags : Record()->reserved1; }

    // Asked of every entry several times per listing: no need to measure the name.
    bool IsParent() const
    {
        const char* name = NameText();
        return name[0] == '.' && name[1] == '.' && name[2] == '\0';
    }
    bool IsDirectory() const { return (Attributes() & kFileDirectory) != 0; }
    bool IsSelected() const { return (PanelFlags() & kFileSelected) != 0; }

    // Only the listing that holds the entry writes into it.
    void SetPanelFlags(uint32_t flags) const
    {
        if (IsLocal())
            Local()->panelFlags = static_cast<uint16_t>(flags);
        else
            Record()->panelFlags = flags;
    }
    void SetFileSize(uint64_t bytes) const
    {
        if (IsLocal())
            Local()->size = bytes;
        else
            Record()->SetFileSize(bytes);
    }

    // The entry as the plug-in interface's record, to hand to a module: its
    // texts are the listing's, valid while the listing holds the entry.
    FileEntry ToRecord() const { return IsLocal() ? FsMakeFileEntry(*Local()) : *Record(); }
    // The module's record itself; null for module 0's own records.
    FileEntry* ModuleRecord() const { return IsLocal() ? nullptr : Record(); }
    FsListEntry* LocalRecord() const { return IsLocal() ? Local() : nullptr; }

    // Where the record is, for a listing that moves its records.
    const void* Address() const { return reinterpret_cast<const void*>(m_bits & ~kLocal); }

private:
    // Both records hold pointers, so their low bit is free.
    static constexpr uintptr_t kLocal = 1;
    static_assert(alignof(FileEntry) > 1 && alignof(FsListEntry) > 1);

    static const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }
    bool IsLocal() const { return (m_bits & kLocal) != 0; }
    FsListEntry* Local() const { return reinterpret_cast<FsListEntry*>(m_bits & ~kLocal); }
    FileEntry* Record() const { return reinterpret_cast<FileEntry*>(m_bits); }

    uintptr_t m_bits = 0;
};
