// Copying and moving one file (or link, or FIFO): the questions about an
// existing target, the rename on one file system, and the copy made under a
// temporary name beside the target, on the job's own thread.
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsCopyTemporary.h"
#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsPath.h"
#include "fsmodule/VCopyDlg.h"
#include "platform/FsCopy.h"
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/FsFd.h"
#include "platform/KeError.h"
#include "res/ResText.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Outcome = FsCopyJob::Outcome;

constexpr VRec kOverwriteRect(-1, -1, 70, 4);
constexpr uint32_t kOverwriteFlags = 0x844;
constexpr uint32_t kQuestionButtons
    = VMsgBox::kYes | VMsgBox::kNo | VMsgBox::kAll | VMsgBox::kSkipAll | VMsgBox::kCancel;
constexpr uint32_t kRetryAbortIgnore = VMsgBox::kRetry | VMsgBox::kAbort | VMsgBox::kIgnore;
// The frame leaves this many columns of the box for its title.
constexpr int kTitleColumns = kOverwriteRect.w - 6;

// Read-only is the owner's write bit; a link has no bits of its own.
bool IsReadOnly(const struct stat& info)
{
    return !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// A socket or device has no contents that a copy could take.
bool IsCopyable(mode_t mode) { return S_ISREG(mode) || S_ISLNK(mode) || S_ISFIFO(mode); }

int MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0 ? 0 : FsErrorFromErrno(path.c_str(), errno);
}

// A link at `path` that leads where the link `source` leads.
int MakeLink(const std::string& source, const struct stat& info, const std::string& path)
{
    // Some file systems give links a size of 0.
    std::string target(std::max<size_t>(static_cast<size_t>(info.st_size) + 1, PATH_MAX), '\0');
    ssize_t length = readlink(source.c_str(), target.data(), target.size());
    if (length < 0 || static_cast<size_t>(length) >= target.size())
        return length < 0 ? FsErrorFromErrno(source.c_str(), errno) : KeErr::Busy;
    target.resize(static_cast<size_t>(length));
    return symlink(target.c_str(), path.c_str()) == 0 ? 0 : FsErrorFromErrno(path.c_str(), errno);
}

} // namespace

// What a file's copy is made of while it is made: the source, open, as it
// was when opened; the copy, open until it is complete; and what happened
// on the way that the user is to hear of once the copy has its name.
struct FsCopyJob::Contents {
    FsFd from;
    struct stat info { };
    FsFd to;
    uint64_t length = 0; // where the source ended
    int bitsError = 0; // why the bits and times could not be set
};

// Shows how the file's copy goes and stops it when the job is cancelled.
class FsCopyJob::Watch : public FsCopyWatch {
public:
    Watch(FsCopyJob& job, uint64_t size)
        : m_job(job)
        , m_size(size)
    { }

    bool Go(uint64_t copied) override
    {
        m_job.ShowProgress(copied, m_size, false);
        return !m_job.Stopped();
    }

private:
    FsCopyJob& m_job;
    uint64_t m_size;
};

FsCopyJob::Outcome FsCopyJob::CopyFile(
    const std::string& source, const struct stat& info, const std::string& target, bool sameDevice)
{
    if (m_dialog != nullptr) {
        m_dialog->SetFile(source, target);
        ShowProgress(0, 0, false);
    }
    struct stat existing { };
    bool exists = lstat(target.c_str(), &existing) == 0;
    if (exists && SameFile(info, existing))
        return Refuse(source, kStrCopyOntoItself);
    if (exists && S_ISDIR(existing.st_mode))
        return Refuse(target, FsErrorString(KeErr::AlreadyExists));
    if (exists) {
        if (Outcome answer = ConfirmReplace(target, existing); answer != Outcome::Done)
            return answer;
    }
    Outcome outcome = Outcome::Skipped;
    if (sameDevice) {
        auto rename = [&] {
            const char* from = source.c_str();
            return (exists ? FsReplace(from, target.c_str()) : FsMove(from, target.c_str())) == 0;
        };
        // Some mounts share a device and still cannot rename across.
        if (rename())
            outcome = Outcome::Done;
        else if (KeGetError() != KeErr::NotSameDevice)
            outcome = Retry(source, kRetryCancelSkip, rename);
        else
            outcome = CopyThroughTemporary(source, info, target, exists);
    } else {
        outcome = CopyThroughTemporary(source, info, target, exists);
    }
    if (S_ISREG(info.st_mode))
        m_done += static_cast<uint64_t>(info.st_size);
    ShowProgress(0, 0, false);
    return outcome;
}

// Whether an existing target may be replaced: asked, unless an answer for
// all (or the caller) said so already; a read-only one is asked about again.
FsCopyJob::Outcome FsCopyJob::ConfirmReplace(const std::string& target, const struct stat& existing)
{
    if (m_flags & kOpSkipExisting)
        return Outcome::Skipped;
    if ((m_flags & (kOpReplaceAll | kOpQuiet)) == 0) {
        FsBox box { kOverwriteRect, FsFitPath(target, kTitleColumns),
            ResText(kStrOverwriteQuestion), kQuestionButtons, VMsgBox::kNo, kOverwriteFlags };
        if (Outcome answer = Answer(Ask(box), kOpReplaceAll, kOpSkipExisting);
            answer != Outcome::Done)
            return answer;
    }
    if (!IsReadOnly(existing) || (m_flags & kOpReplaceReadOnly))
        return Outcome::Done;
    // A quiet job never replaces a read-only file.
    if (m_flags & (kOpKeepReadOnly | kOpQuiet))
        return Outcome::Skipped;
    return Answer(Ask(FsQuestionBox(target, kStrReadOnlyQuestion, VMsgBox::kYes)),
        kOpReplaceReadOnly, kOpKeepReadOnly);
}

// The copy is made under a name of its own and only then takes the
// target's name; a move then deletes its source. Whatever fails on the way
// leaves the target as it was.
FsCopyJob::Outcome FsCopyJob::CopyThroughTemporary(
    const std::string& source, const struct stat& info, const std::string& target, bool replace)
{
    if (!IsCopyable(info.st_mode))
        return Refuse(source, FsErrorString(FsErr::NotSupported));
    std::string directory = FsPath::Parent(target);
    ClearLeftovers(directory);
    FsCopyTemporary temporary(directory);
    Contents contents;
    Outcome outcome = MakeCopy(source, info, target, temporary, contents);
    const char* copy = temporary.Path().c_str();
    // A file got its bits and times while it was open; a link or FIFO gets
    // them now.
    if (outcome == Outcome::Done && !S_ISREG(info.st_mode)) {
        outcome
            = Attempt(target, kRetryCancelSkip, [&] { return FsCopyAttrTime(info, copy) == 0; });
    }
    if (outcome != Outcome::Done)
        return outcome;
    outcome = Attempt(target, kRetryCancelSkip, [&] {
        return (replace ? FsReplace(copy, target.c_str()) : FsMove(copy, target.c_str())) == 0;
    });
    if (outcome != Outcome::Done)
        return outcome;
    temporary.Release();
    return Finish(source, target, contents);
}

// A link is made by the copy itself; a file is made empty and filled, and
// a FIFO only made.
FsCopyJob::Outcome FsCopyJob::MakeCopy(const std::string& source, const struct stat& info,
    const std::string& target, FsCopyTemporary& temporary, Contents& contents)
{
    if (S_ISREG(info.st_mode))
        return CopyContents(source, target, temporary, contents);
    if (S_ISFIFO(info.st_mode))
        return Attempt(target, kRetryCancelSkip, [&] { return temporary.Make(MakeFifo); });
    return Attempt(source, kRetryCancelSkip, [&] {
        return temporary.Make(
            [&](const std::string& path) { return MakeLink(source, info, path); });
    });
}

// The source is opened once and the copy made, both kept open until the
// copy is complete: a retry goes on after what the copy holds. The copy
// gets the bits and times the source had when it was opened; a failure to
// set them is told once the copy has its name.
FsCopyJob::Outcome FsCopyJob::CopyContents(const std::string& source, const std::string& target,
    FsCopyTemporary& temporary, Contents& contents)
{
    Outcome opened = Attempt(source, kRetryCancelSkip, [&] {
        contents.from = FsFd(open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (!contents.from.IsOpen() || fstat(contents.from.Get(), &contents.info) != 0)
            return Check(-1, source);
        if (S_ISREG(contents.info.st_mode))
            return true;
        // Swapped for something else since it was looked at.
        KeSetError(FsErr::NotSupported);
        return false;
    });
    if (opened != Outcome::Done)
        return opened;
    Outcome made = Attempt(target, kRetryCancelSkip, [&] {
        return temporary.Make([&](const std::string& path) {
            int flags = O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC;
            contents.to = FsFd(open(path.c_str(), flags, 0600));
            if (!contents.to.IsOpen())
                return FsErrorFromErrno(path.c_str(), errno);
            FsCopyTemporary::Lock(contents.to.Get());
            return 0;
        });
    });
    if (made != Outcome::Done)
        return made;
    uint32_t flags = (m_flags & kOpApiCopy) ? kFsCopyKernel : 0;
    auto size = static_cast<uint64_t>(contents.info.st_size);
    // The box names the side that failed: a full disk is the target's.
    std::string failed = source;
    bool again = false;
    return Attempt(failed, kRetryCancelSkip, [&] {
        failed = target;
        // A retry goes on after what the copy holds.
        struct stat written { };
        if (again && !contents.to.IsOpen()) {
            contents.to = FsFd(open(temporary.Path().c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC));
            FsCopyTemporary::Lock(contents.to.Get());
        }
        if (again && (!contents.to.IsOpen() || fstat(contents.to.Get(), &written) != 0))
            return Check(-1, target);
        again = true;
        Watch watch(*this, size);
        FsCopyEnd end = FsCopyContents(contents.from.Get(), contents.info, contents.to.Get(),
            static_cast<uint64_t>(written.st_size), flags, watch);
        if (end.stopped)
            return false;
        if (end.error != 0) {
            failed = end.atDestination ? target : source;
            return false;
        }
        contents.length = end.length;
        contents.bitsError
            = FsCopyAttrTimeFd(contents.info, contents.to.Get()) == 0 ? 0 : KeGetError();
        // Some file systems report a failed write only when the file is closed.
        return contents.to.Close() || Check(-1, target);
    });
}

// The copy has its name: what the user is to hear of it, and for a move the
// source deleted.
FsCopyJob::Outcome FsCopyJob::Finish(
    const std::string& source, const std::string& target, const Contents& contents)
{
    if (contents.bitsError != 0) {
        KeSetError(contents.bitsError);
        Outcome told = Retry(
            target, kRetryCancelSkip,
            [&] { return FsCopyAttrTime(contents.info, target.c_str()) == 0; }, kStrCopyBitsNotSet);
        if (told == Outcome::Stopped)
            return told;
    }
    bool changed
        = contents.from.IsOpen() && contents.length != static_cast<uint64_t>(contents.info.st_size);
    if (changed && !Moving()) {
        if (!Quiet()) {
            FsBox box = FsNoticeBox(source, ResText(kStrChangedWhileCopied),
                VMsgBox::kOk | VMsgBox::kCancel, VMsgBox::kOk);
            if (Ask(box) != VMsgBox::kOk) {
                m_cancelled = true;
                return Outcome::Stopped;
            }
        }
        return Outcome::Done;
    }
    if (!Moving())
        return Outcome::Done;
    if (changed) {
        // A quiet move keeps such a source: its copy may not hold all of it.
        if (Quiet())
            return Outcome::Skipped;
        FsBox box = FsNoticeBox(source, ResText(kStrChangedWhileMoved),
            VMsgBox::kYes | VMsgBox::kNo | VMsgBox::kCancel, VMsgBox::kNo);
        int answer = Ask(box);
        if (answer == VMsgBox::kNo)
            return Outcome::Skipped;
        if (answer != VMsgBox::kYes) {
            m_cancelled = true;
            return Outcome::Stopped;
        }
    }
    return DeleteSource(source);
}

// Only once the copy took the target's place, and not when the job was
// cancelled meanwhile. A source that has gone already needs no deleting.
FsCopyJob::Outcome FsCopyJob::DeleteSource(const std::string& source)
{
    if (Stopped())
        return Outcome::Stopped;
    return Attempt(source, kRetryAbortIgnore,
        [&] { return FsKill(source.c_str()) == 0 || KeGetError() == KeErr::FileNotFound; });
}

void FsCopyJob::ClearLeftovers(const std::string& directory)
{
    if (m_cleared.insert(directory).second)
        FsCopyTemporary::RemoveAbandoned(directory);
}
