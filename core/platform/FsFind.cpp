// Directory listings: the entries of one directory that pass a name mask and
// an attribute filter, with attributes made from the file's type, name and
// permission bits.
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/FsFd.h"
#include "platform/KeError.h"
#include "platform/Text.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

struct FsFindContext {
    std::string directory;
    std::string mask;
    uint32_t filter = 0;
    bool finished = false;
    std::vector<FsEntry> entries;
    std::vector<char> names; // every name, each ending in a zero byte
};

namespace {

constexpr unsigned kStatMask
    = STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_ATIME | STATX_MTIME | STATX_BTIME;

size_t CharSize(std::string_view text, size_t pos) { return Text::Decode(text.substr(pos)).size; }

// "*" takes any run of characters, "?" one character (a UTF-8 sequence, or
// a byte that is not one), anything else itself. After a mismatch the last
// "*" takes one more character and the match goes on from there.
bool MaskMatches(std::string_view name, std::string_view mask)
{
    size_t at = 0, pos = 0;
    size_t starPos = std::string_view::npos, starAt = 0;
    while (at < name.size()) {
        if (pos < mask.size() && mask[pos] == '*') {
            starPos = ++pos;
            starAt = at;
        } else if (pos < mask.size() && mask[pos] == '?') {
            at += CharSize(name, at);
            ++pos;
        } else if (pos < mask.size() && mask[pos] == name[at]) {
            ++at;
            ++pos;
        } else if (starPos != std::string_view::npos) {
            starAt += CharSize(name, starAt);
            at = starAt;
            pos = starPos;
        } else {
            return false;
        }
    }
    return mask.find_first_not_of('*', pos) == std::string_view::npos;
}

uint32_t TypeAttributes(uint32_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR: return kFsDirectory;
    case S_IFREG: return kFsArchive;
    case S_IFCHR:
    case S_IFBLK:
    case S_IFIFO:
    case S_IFSOCK: return kFsSystem;
    default: return 0; // a link that leads nowhere, or a type nobody told
    }
}

uint32_t Attributes(std::string_view name, const struct statx& info)
{
    uint32_t attributes = TypeAttributes(info.stx_mode);
    if (name[0] == '.' && name != "..")
        attributes |= kFsHidden;
    if (!S_ISLNK(info.stx_mode) && (info.stx_mode & S_IWUSR) == 0)
        attributes |= kFsReadOnly;
    return attributes;
}

bool Passes(uint32_t attributes, uint32_t filter)
{
    uint32_t allowed = filter & 0xFFFF;
    uint32_t required = filter >> 16;
    return (attributes & ~allowed) == 0 && (required == 0 || (attributes & required) != 0);
}

// Looks at the entry itself, and through it when it is a link; a link that
// leads nowhere keeps its own information. False when the entry has gone.
bool StatEntry(int dirFd, const char* name, struct statx& info, uint32_t& flags)
{
    flags = 0;
    if (statx(dirFd, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, kStatMask, &info) != 0)
        return false;
    if (!S_ISLNK(info.stx_mode))
        return true;
    flags = kFsEntryLink;
    struct statx target { };
    if (statx(dirFd, name, AT_NO_AUTOMOUNT, kStatMask, &target) == 0)
        info = target;
    return true;
}

FsEntry MakeEntry(std::string_view name, const struct statx& info, uint32_t flags)
{
    // Only a file's size means something to the user; a directory with size 0
    // is shown as a directory.
    uint64_t size = S_ISREG(info.stx_mode) ? info.stx_size : 0;
    bool hasBirth = (info.stx_mask & STATX_BTIME) != 0;
    return FsEntry { nullptr, flags, size, Attributes(name, info),
        hasBirth ? info.stx_btime.tv_sec : 0, info.stx_mtime.tv_sec, info.stx_atime.tv_sec };
}

// What readdir tells, for an entry that cannot be looked at (in a directory
// that may be read but not searched).
FsEntry EntryFromType(std::string_view name, unsigned char type)
{
    struct statx info { };
    info.stx_mode = DTTOIF(type) | S_IWUSR;
    return MakeEntry(name, info, type == DT_LNK ? kFsEntryLink : 0);
}

class Lister {
public:
    Lister(FsFindContext& context, int dirFd)
        : m_context(context)
        , m_dirFd(dirFd)
        , m_isRoot(FsIsRoot(dirFd))
    { }

    // Adds the entry when it passes, unless it has gone meanwhile.
    void Consider(const dirent& item)
    {
        std::string_view name = item.d_name;
        if (name == "." || (name == ".." && m_isRoot) || !MaskMatches(name, m_context.mask))
            return;
        FsEntry entry {};
        if (!FsLookAt(m_dirFd, item.d_name, item.d_type, entry))
            return;
        if (Passes(entry.attributes, m_context.filter))
            Add(entry, name);
    }

    // Points every entry at its name, now that the names stay where they are.
    void Finish()
    {
        for (size_t i = 0; i < m_context.entries.size(); ++i)
            m_context.entries[i].name = m_context.names.data() + m_offsets[i];
    }

private:
    void Add(const FsEntry& entry, std::string_view name)
    {
        m_offsets.push_back(m_context.names.size());
        m_context.names.insert(m_context.names.end(), name.begin(), name.end());
        m_context.names.push_back('\0');
        m_context.entries.push_back(entry);
    }

    FsFindContext& m_context;
    int m_dirFd;
    bool m_isRoot;
    std::vector<size_t> m_offsets;
};

void List(FsFindContext& context, int limit)
{
    FsDirPtr dir = FsOpenDir(context.directory);
    if (dir == nullptr)
        return;
    Lister lister(context, dirfd(dir.get()));
    size_t wanted = limit > 0 ? static_cast<size_t>(limit) : SIZE_MAX;
    while (context.entries.size() < wanted) {
        const dirent* item = readdir(dir.get());
        if (item == nullptr)
            break;
        lister.Consider(*item);
    }
    lister.Finish();
    KeSetError(context.entries.empty() ? KeErr::NoMoreFiles : 0);
}

} // namespace

bool FsLookAt(int dirFd, const char* name, unsigned char type, FsEntry& entry)
{
    struct statx info { };
    uint32_t flags = 0;
    if (StatEntry(dirFd, name, info, flags))
        entry = MakeEntry(name, info, flags);
    else if (errno == ENOENT)
        return false;
    else
        entry = EntryFromType(name, type);
    return true;
}

FsDirPtr FsOpenDir(const std::string& directory)
{
    const char* path = directory.empty() ? "." : directory.c_str();
    FsFd fd(open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!fd.IsOpen()) {
        FsFail(path, errno);
        return nullptr;
    }
    FsDirPtr dir(fdopendir(fd.Get()));
    if (dir == nullptr)
        FsFail(path, errno);
    else
        fd.Release();
    return dir;
}

bool FsIsRoot(int dirFd)
{
    struct stat self {
    }, parent {};
    return fstat(dirFd, &self) == 0 && fstatat(dirFd, "..", &parent, 0) == 0
        && self.st_dev == parent.st_dev && self.st_ino == parent.st_ino;
}

FsFindContext* FsFindInit(const char* directory, const char* mask, uint32_t filter)
{
    if (directory == nullptr || mask == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return nullptr;
    }
    auto* context = new (std::nothrow) FsFindContext;
    if (context != nullptr) {
        context->directory = directory;
        context->mask = mask;
        context->filter = filter;
    }
    KeSetError(context != nullptr ? 0 : KeErr::NotEnoughMemory);
    return context;
}

FsEntry* FsFind(FsFindContext* context, int limit, int* count)
{
    if (count != nullptr)
        *count = 0;
    if (context == nullptr || count == nullptr) {
        KeSetError(KeErr::InvalidParameter);
        return nullptr;
    }
    context->entries.clear();
    context->names.clear();
    if (context->finished) {
        KeSetError(KeErr::NoMoreFiles);
        return nullptr;
    }
    context->finished = true;
    List(*context, limit);
    *count = static_cast<int>(context->entries.size());
    return context->entries.empty() ? nullptr : context->entries.data();
}

int FsFindClose(FsFindContext* context)
{
    delete context;
    KeSetError(0);
    return 0;
}
