#include "config/CfgStore.h"

#include "config/CfgParser.h"
#include "config/CfgWriter.h"
#include "platform/KeError.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

std::string Quote(const std::string& path) { return "\"" + path + "\""; }

std::string Reason(int error) { return std::strerror(error); }

// "1 bad line", "2 bad lines".
std::string Count(size_t count, const char* noun)
{
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

std::string KeptValues(size_t count)
{
    return Count(count, "value") + " that could be read " + (count == 1 ? "is" : "are") + " kept";
}

// The configuration name is the last component of the path it was given.
std::string_view ConfigName(std::string_view path)
{
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

CfgStore& CfgStore::Instance()
{
    static CfgStore store;
    return store;
}

int CfgStore::Init(const char* path)
{
    std::lock_guard lock(m_mutex);
    if (m_file)
        FlushLocked();
    Reset();
    m_initError = Start(path);
    return m_initError;
}

int CfgStore::Start(const char* path)
{
    std::string_view name = ConfigName(path ? path : "");
    if (name.empty() || name == "." || name == "..")
        return KeErr::InvalidName;
    std::string directory;
    if (int error = PrepareDirectory(directory))
        return error;
    CfgFile file(directory, std::string(name));
    if (m_readOnly)
        return StartReadOnly(std::move(file));
    CfgFileLock fileLock(file);
    if (int error = fileLock.Error()) {
        Notice("The configuration file " + Quote(file.Path()) + " cannot be locked ("
            + Reason(error) + "); settings are neither read nor saved.");
        return KeErrorFromErrno(error);
    }
    Loaded loaded;
    if (int error = Load(file, loaded))
        return error;
    m_file.emplace(std::move(file));
    // Values rescued from a damaged file are saved again as if this process
    // had stored them, since the file they came from is gone.
    if (!loaded.setAside)
        m_known = loaded.document;
    (loaded.setAside ? m_changes : m_base) = std::move(loaded.document);
    return KeErr::Success;
}

int CfgStore::PrepareDirectory(std::string& directory)
{
    directory = CfgDirectory();
    if (directory.empty()) {
        Notice("No home directory is known, so settings are neither read nor saved.");
        return KeErr::PathNotFound;
    }
    int error = CfgMakeDirectory(directory);
    if (error == 0 && faccessat(AT_FDCWD, directory.c_str(), X_OK, AT_EACCESS) != 0)
        error = errno;
    if (error != 0) {
        Notice("The configuration directory " + Quote(directory) + " cannot be used ("
            + Reason(error) + "); settings are neither read nor saved.");
        return KeErrorFromErrno(error, true);
    }
    // Settings that can be read are used, even where nothing can be saved.
    if (faccessat(AT_FDCWD, directory.c_str(), W_OK, AT_EACCESS) != 0) {
        Notice("The configuration directory " + Quote(directory) + " cannot be written ("
            + Reason(errno) + "); settings are read from it, but changes will not be kept.");
        m_readOnly = true;
    }
    return KeErr::Success;
}

// Without the lock, which cannot be made here: a save of another instance
// replaces the file whole, so a read sees one file or the other.
int CfgStore::StartReadOnly(CfgFile file)
{
    Loaded loaded;
    if (int error = Load(file, loaded))
        return error;
    m_file.emplace(std::move(file));
    m_known = loaded.document;
    m_base = std::move(loaded.document);
    return KeErr::Success;
}

int CfgStore::Shutdown()
{
    std::lock_guard lock(m_mutex);
    int error = m_file ? FlushLocked() : KeErr::Success;
    Reset();
    return error;
}

void CfgStore::Reset()
{
    m_handles.clear();
    m_file.reset();
    m_base = {};
    m_changes = {};
    m_known = {};
    m_readOnly = false;
    m_initError = KeErr::InvalidHandle;
}

int CfgStore::Open(const char* name, CfgSection*& handle)
{
    std::lock_guard lock(m_mutex);
    handle = nullptr;
    if (!m_file)
        return m_initError;
    if (name == nullptr)
        return KeErr::InvalidParameter;
    // Opening creates the section; it stays in the file even when empty.
    if (m_base.FindSection(name) == nullptr)
        m_changes.AddSection(name);
    auto section = std::make_unique<CfgSection>(CfgSection { name });
    handle = section.get();
    m_handles.emplace(handle, std::move(section));
    return KeErr::Success;
}

int CfgStore::Close(CfgSection* handle)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpen(handle))
        return KeErr::InvalidHandle;
    m_handles.erase(handle);
    return FlushLocked();
}

int CfgStore::Find(CfgSection* handle, const char* name, CfgValue& value)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpen(handle))
        return KeErr::InvalidHandle;
    if (name == nullptr)
        return KeErr::InvalidParameter;
    const CfgValue* found = m_changes.Find(handle->name, name);
    if (found == nullptr)
        found = m_base.Find(handle->name, name);
    if (found == nullptr)
        return KeErr::FileNotFound;
    value = *found;
    return KeErr::Success;
}

int CfgStore::Set(CfgSection* handle, const char* name, CfgValue value)
{
    std::lock_guard lock(m_mutex);
    if (!IsOpen(handle))
        return KeErr::InvalidHandle;
    if (name == nullptr)
        return KeErr::InvalidParameter;
    // Storing the value that was read changes nothing, and must not undo
    // what another instance stored meanwhile: settings are written back
    // whole at exit, changed or not. A value first seen in a save is
    // judged against what that save read.
    const CfgValue* known = m_known.Find(handle->name, name);
    if (known == nullptr)
        known = m_base.Find(handle->name, name);
    if (known != nullptr && *known == value) {
        if (CfgSectionData* changed = m_changes.FindSection(handle->name))
            changed->Remove(name);
    } else {
        m_changes.AddSection(handle->name).Set(name, std::move(value));
    }
    return KeErr::Success;
}

int CfgStore::Flush()
{
    std::lock_guard lock(m_mutex);
    return m_file ? FlushLocked() : m_initError;
}

int CfgStore::FlushLocked()
{
    if (m_changes.Empty())
        return KeErr::Success;
    // The user was told at the start that changes are not kept.
    if (m_readOnly)
        return KeErr::AccessDenied;
    CfgFileLock fileLock(*m_file);
    if (int error = fileLock.Error()) {
        Notice("Settings could not be saved to " + Quote(m_file->Path())
            + ": its lock file cannot be taken (" + Reason(error) + ").");
        return KeErrorFromErrno(error);
    }
    m_file->RemoveStaleTemporaries();
    Loaded current;
    if (int error = Load(*m_file, current))
        return error;
    current.document.Apply(m_changes);
    if (int error = m_file->Replace(CfgWriter::Write(current.document), current.mode)) {
        Notice("Settings could not be saved to " + Quote(m_file->Path()) + " (" + Reason(error)
            + "); the file keeps its previous contents.");
        return KeErrorFromErrno(error);
    }
    m_base = std::move(current.document);
    m_known.Apply(m_changes);
    m_changes = {};
    return KeErr::Success;
}

int CfgStore::Load(const CfgFile& file, Loaded& loaded)
{
    CfgFile::Contents contents = file.Read();
    if (contents.error != 0) {
        return SetAside(file, "unreadable", "cannot be read (" + contents.reason + ")",
            "settings start from their defaults", loaded);
    }
    loaded.mode = contents.mode;
    CfgParser::Result parsed = CfgParser::Parse(contents.text);
    loaded.document = std::move(parsed.document);
    if (parsed.problems == 0)
        return KeErr::Success;
    std::string what = "is damaged (line " + std::to_string(parsed.firstLine) + ": "
        + parsed.firstProblem + "; " + Count(parsed.problems, "bad line") + ")";
    return SetAside(file, "damaged", what, KeptValues(loaded.document.ValueCount()), loaded);
}

int CfgStore::SetAside(const CfgFile& file, const char* kind, const std::string& what,
    const std::string& outcome, Loaded& loaded)
{
    std::string subject = "The configuration file " + Quote(file.Path()) + " " + what;
    // Nothing is saved over it, so it can stay where it is.
    if (m_readOnly) {
        Notice(subject + "; " + outcome + ".");
        return KeErr::Success;
    }
    // The file stays for the user to repair, out of the way of the next save.
    int error = 0;
    std::string aside = file.SetAside(kind, error);
    if (aside.empty()) {
        Notice(subject + " and cannot be renamed (" + Reason(error) + "); settings are not saved.");
        return KeErrorFromErrno(error);
    }
    Notice(subject + ". It was renamed to " + Quote(aside) + "; " + outcome + ".");
    loaded.setAside = true;
    return KeErr::Success;
}

bool CfgStore::IsOpen(CfgSection* handle) const { return m_handles.contains(handle); }

void CfgStore::Notice(std::string text)
{
    if (m_told.insert(text).second)
        m_notices.push_back(std::move(text));
}

const char* CfgStore::TakeNotice()
{
    std::lock_guard lock(m_mutex);
    if (m_notices.empty())
        return nullptr;
    m_taken = std::move(m_notices.front());
    m_notices.pop_front();
    return m_taken.c_str();
}
