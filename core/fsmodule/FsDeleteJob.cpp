#include "fsmodule/FsDeleteJob.h"

#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsModuleState.h"
#include "fsmodule/FsPath.h"
#include "platform/KeError.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr uint32_t kPathControl = 203;
constexpr FsDeleteJob::Question kReadOnlyQuestion { kStrReadOnlyQuestion, VMsgBox::kYes,
    kOpDeleteReadOnly, kOpSkipReadOnly };
constexpr FsDeleteJob::Question kNonEmptyQuestion { kStrNonEmptyQuestion, VMsgBox::kNo,
    kOpDeleteNonEmpty, kOpSkipNonEmpty };

using Step = FsDeleteJob::Step;

Step Fail(int code)
{
    KeSetError(code);
    return Step::Failed;
}

Step FromCode(int code) { return code == 0 ? Step::Done : Fail(code); }

// The outcome of a call that left errno: a file that is not there any more
// needs no deleting.
Step FromErrno(int error)
{
    if (error == ENOENT)
        return Step::Gone;
    // Some file systems say EEXIST where most say ENOTEMPTY.
    return Fail(error == EEXIST ? KeErr::DirNotEmpty : KeErrorFromErrno(error));
}

Step LookAt(int dirFd, const std::string& name, struct stat& info)
{
    return fstatat(dirFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 ? Step::Done
                                                                         : FromErrno(errno);
}

Step Unlink(int dirFd, const std::string& name, int flags)
{
    return unlinkat(dirFd, name.c_str(), flags) == 0 ? Step::Done : FromErrno(errno);
}

// Read-only is the owner's write bit; a link has no bits of its own.
bool IsReadOnly(const struct stat& info)
{
    return !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

} // namespace

FsDeleteJob::FsDeleteJob(
    std::string directory, const FileEntry* entries, int count, uint32_t flags, FsJobWindow& window)
    : m_directory(std::move(directory))
    , m_entries(entries)
    , m_count(count)
    , m_flags(flags)
    , m_window(window)
{ }

void FsDeleteJob::Run()
{
    {
        FsRunningJob running;
        for (int i = m_count - 1; i >= 0 && !Stopped(); --i) {
            if (m_entries[i].name != nullptr && std::string_view(m_entries[i].name) != "..")
                DeleteEntry(m_entries[i].name);
        }
        m_stack.Clear();
    }
    m_window.Close();
}

bool FsDeleteJob::Stopped()
{
    if (FsModuleState::Get().Terminating())
        m_cancelled = true;
    return m_cancelled;
}

// An entry of the instance's directory, looked at afresh: the listing it
// came from may be old.
void FsDeleteJob::DeleteEntry(const std::string& name)
{
    std::string path = FsPath::Join(m_directory, name);
    m_window.ShowPath(kPathControl, path, true);
    if (!Attempt(
            path, [&] { return FromCode(m_stack.Started() ? 0 : m_stack.Start(m_directory)); }))
        return;
    struct stat info { };
    bool found = Attempt(path, [&] {
        return FsPath::IsEntryName(name) ? LookAt(m_stack.CurrentFd(), name, info)
                                         : Fail(KeErr::InvalidName);
    });
    if (!found)
        return;
    if (S_ISDIR(info.st_mode))
        DeleteTree(name, path);
    else
        DeleteFile(name, path, info);
}

void FsDeleteJob::DeleteFile(
    const std::string& name, const std::string& path, const struct stat& info)
{
    if (IsReadOnly(info) && !Confirm(path, kReadOnlyQuestion))
        return;
    // Unlike elsewhere, the file's own write bit does not keep it from
    // being deleted here, so it stays as it is.
    int dirFd = m_stack.CurrentFd();
    Attempt(path, [&] { return Unlink(dirFd, name, 0); });
}

// Walks the tree below the directory without recursion: each pass takes
// one entry of the lowest directory, and a directory whose entries are all
// done is removed.
void FsDeleteJob::DeleteTree(const std::string& name, const std::string& path)
{
    size_t floor = m_stack.Depth();
    if (!Enter(name, path))
        return;
    while (m_stack.Depth() > floor) {
        if (Stopped())
            return;
        FsTreeItem child;
        if (!m_stack.Next(child)) {
            LeaveAndRemove();
            continue;
        }
        std::string childPath = m_stack.PathOf(child.name);
        m_window.ShowPath(kPathControl, childPath, false);
        struct stat info { };
        if (!Attempt(childPath, [&] { return LookAt(m_stack.CurrentFd(), child.name, info); }))
            continue;
        if (S_ISDIR(info.st_mode))
            Enter(child.name, childPath);
        else
            DeleteFile(child.name, childPath, info);
    }
}

// Makes the directory the lowest level, once the user agrees to delete
// what it holds; false when it is skipped, has gone or could be removed at
// once (an empty directory that may not be read).
bool FsDeleteJob::Enter(const std::string& name, const std::string& path)
{
    bool removed = false;
    bool entered = Attempt(path, [&] {
        int code = m_stack.Push(name);
        // A directory met again through a mount is refused like a mount.
        if (code == FsTreeWalk::kMetAgain)
            code = KeErr::Busy;
        if (code == 0 || code == KeErr::Busy)
            return FromCode(code);
        removed = unlinkat(m_stack.CurrentFd(), name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT;
        return removed ? Step::Done : Fail(code);
    });
    if (!entered || removed)
        return false;
    if (!m_stack.Top().items.empty() && !Confirm(path, kNonEmptyQuestion)) {
        m_stack.Pop();
        return false;
    }
    return true;
}

void FsDeleteJob::LeaveAndRemove()
{
    std::string name = m_stack.Top().name;
    std::string path = m_stack.Top().path;
    int parentFd = -1;
    if (!Attempt(path,
            [&] { return (parentFd = m_stack.ParentFd()) >= 0 ? Step::Done : Step::Failed; })) {
        // Without the directory above, nothing more of this tree can be
        // reached safely.
        m_stack.Clear();
        return;
    }
    m_stack.Pop();
    Attempt(path, [&] { return Unlink(parentFd, name, AT_REMOVEDIR); });
}

// Whether to go on with the entry: a question, unless an earlier answer
// (or the caller) already said Yes or No for every such entry.
bool FsDeleteJob::Confirm(const std::string& path, const Question& question)
{
    if (m_flags & question.noToAll)
        return false;
    if (m_flags & (question.yesToAll | kOpQuiet))
        return true;
    switch (Ask(path, question.text, question.defaultButton)) {
    case VMsgBox::kYes: return true;
    case VMsgBox::kNo: return false;
    case VMsgBox::kAll: m_flags |= question.yesToAll; return true;
    case VMsgBox::kSkipAll: m_flags |= question.noToAll; return false;
    default: Cancel(); return false;
    }
}

// The progress window shows which entry the question is about.
int FsDeleteJob::Ask(const std::string& path, StringId text, uint32_t defaultButton)
{
    m_window.ShowPath(kPathControl, path, true);
    return m_window.Ask(FsQuestionBox(path, text, defaultButton));
}

// Repeats `step` while the user asks to retry it. True when it was done;
// false when the entry has gone, or the step failed and was skipped (now,
// or by Skip all for every failure of that kind), or the job was cancelled.
bool FsDeleteJob::Attempt(const std::string& path, const std::function<Step()>& step)
{
    for (;;) {
        Step result = step();
        if (result == Step::Gone)
            return false;
        if (result == Step::Done)
            return true;
        int code = KeGetError();
        if ((m_flags & kOpQuiet) || Stopped()
            || std::find(m_skipped.begin(), m_skipped.end(), code) != m_skipped.end())
            return false;
        FsBox box = FsErrorBox(path, code, kRetryCancelSkip | VMsgBox::kSkipAll, VMsgBox::kRetry);
        int answer = m_window.Ask(box);
        if (answer == VMsgBox::kSkipAll)
            m_skipped.push_back(code);
        if (answer == VMsgBox::kSkip || answer == VMsgBox::kSkipAll)
            return false;
        if (answer != VMsgBox::kRetry) {
            Cancel();
            return false;
        }
    }
}
