// Copying and moving one file (or link, or FIFO): the questions about an
// existing target, the rename on one file system, and the copy made under a
// temporary name beside the target.
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsCopyTemporary.h"
#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsPath.h"
#include "fsmodule/VCopyDlg.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "ui/VMsgBox.h"
#include "vantor/Fs.h"
#include "vantor/Kernel.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

using Outcome = FsCopyJob::Outcome;

constexpr int kOntoItself = 1200;
constexpr int kOverwriteText = 1150;
constexpr int kReadOnlyText = 1015;
constexpr VRec kOverwriteRect(-1, -1, 70, 4);
constexpr uint32_t kOverwriteFlags = 0x844;
constexpr uint32_t kQuestionButtons
    = VMsgBox::kYes | VMsgBox::kNo | VMsgBox::kAll | VMsgBox::kSkipAll | VMsgBox::kCancel;
constexpr uint32_t kRetryAbortIgnore = VMsgBox::kRetry | VMsgBox::kAbort | VMsgBox::kIgnore;
// The frame leaves this many columns of the box for its title.
constexpr int kTitleColumns = kOverwriteRect.w - 6;
// How often a running copy is looked at, to show how it goes and to stop
// it when the job is cancelled.
constexpr uint32_t kLookEveryMs = 10;

// Read-only is the owner's write bit; a link has no bits of its own.
bool IsReadOnly(const struct stat& info)
{
    return !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// A socket or device has no contents that a copy could take.
bool IsCopyable(mode_t mode) { return S_ISREG(mode) || S_ISLNK(mode) || S_ISFIFO(mode); }

// An empty file made exclusively and for the owner only, to be filled.
int MakeEmptyFile(const std::string& path)
{
    int fd = open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return FsErrorFromErrno(path.c_str(), errno);
    close(fd);
    return 0;
}

int MakeFifo(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0 ? 0 : FsErrorFromErrno(path.c_str(), errno);
}

} // namespace

FsCopyJob::Outcome FsCopyJob::CopyFile(
    const std::string& source, const struct stat& info, const std::string& target)
{
    if (m_dialog != nullptr) {
        m_dialog->SetFile(source, target);
        ShowProgress(0, 0, false);
    }
    struct stat existing { };
    bool exists = lstat(target.c_str(), &existing) == 0;
    if (exists && SameFile(info, existing))
        return Refuse(source, kOntoItself);
    if (exists && S_ISDIR(existing.st_mode))
        return Refuse(target, FsErrorString(KeErr::AlreadyExists));
    if (exists) {
        if (Outcome answer = ConfirmReplace(target, existing); answer != Outcome::Done)
            return answer;
    }
    Outcome outcome = Outcome::Skipped;
    if (Moving() && SameDevice(info, target)) {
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
        FsBox box { kOverwriteRect, FsFitPath(target, kTitleColumns), FsLoadString(kOverwriteText),
            kQuestionButtons, VMsgBox::kNo, kOverwriteFlags };
        if (Outcome answer = Answer(Ask(box), kOpReplaceAll, kOpSkipExisting);
            answer != Outcome::Done)
            return answer;
    }
    if (!IsReadOnly(existing) || (m_flags & kOpReplaceReadOnly))
        return Outcome::Done;
    // A quiet job never replaces a read-only file.
    if (m_flags & (kOpSkipReadOnly | kOpQuiet))
        return Outcome::Skipped;
    return Answer(
        Ask(FsQuestionBox(kReadOnlyText, VMsgBox::kYes)), kOpReplaceReadOnly, kOpSkipReadOnly);
}

// The copy is made under a name of its own, given the source's bits and
// times, and only then takes the target's name; a move then deletes its
// source. Whatever fails on the way leaves the target as it was.
FsCopyJob::Outcome FsCopyJob::CopyThroughTemporary(
    const std::string& source, const struct stat& info, const std::string& target, bool replace)
{
    if (!IsCopyable(info.st_mode))
        return Refuse(source, FsErrorString(FsErr::NotSupported));
    FsCopyTemporary temporary(FsPath::Parent(target));
    Outcome outcome = MakeCopy(source, info, target, temporary);
    const char* copy = temporary.Path().c_str();
    if (outcome == Outcome::Done) {
        outcome = Attempt(
            target, kRetryCancelSkip, [&] { return FsCopyAttrTime(source.c_str(), copy) == 0; });
    }
    if (outcome == Outcome::Done) {
        outcome = Attempt(target, kRetryCancelSkip, [&] {
            return (replace ? FsReplace(copy, target.c_str()) : FsMove(copy, target.c_str())) == 0;
        });
    }
    if (outcome != Outcome::Done)
        return outcome;
    temporary.Release();
    return Moving() ? DeleteSource(source) : outcome;
}

// A link is made by the copy itself; a file is made empty first and then
// filled (so a retry continues what is there), and a FIFO only made.
FsCopyJob::Outcome FsCopyJob::MakeCopy(const std::string& source, const struct stat& info,
    const std::string& target, FsCopyTemporary& temporary)
{
    if (S_ISLNK(info.st_mode)) {
        return Attempt(source, kRetryCancelSkip, [&] {
            return temporary.Make(
                [&](const std::string& path) { return RunCopy(source, path, 0, 0); });
        });
    }
    Outcome made = Attempt(target, kRetryCancelSkip,
        [&] { return temporary.Make(S_ISFIFO(info.st_mode) ? MakeFifo : MakeEmptyFile); });
    if (made != Outcome::Done || S_ISFIFO(info.st_mode))
        return made;
    uint32_t copyFlags = kFsCopyResume | ((m_flags & kOpApiCopy) ? kFsCopyKernel : 0);
    auto size = static_cast<uint64_t>(info.st_size);
    return Attempt(source, kRetryCancelSkip, [&] {
        KeSetError(RunCopy(source, temporary.Path(), copyFlags, size));
        return KeGetError() == 0;
    });
}

// Runs the copy on its thread and shows how it goes. A cancelled job stops
// a copy of contents after the block it is writing (a link is made at
// once); the copy then failed. The status the copy ended with.
int FsCopyJob::RunCopy(
    const std::string& source, const std::string& copy, uint32_t copyFlags, uint64_t size)
{
    FsCopyProgress progress;
    KeThreadHandle* thread = FsCopy(source.c_str(), copy.c_str(), &progress, copyFlags);
    if (thread == nullptr)
        return progress.status;
    while (FsWaitCopy(&progress, kLookEveryMs) == 0) {
        if (size > 0 && Stopped()) {
            int32_t running = -1;
            progress.status.compare_exchange_strong(running, KeErr::GeneralFailure);
            break;
        }
        ShowProgress(progress.bytesCopied, size, false);
    }
    KeWaitThread(thread);
    return progress.status;
}

// Only once the copy took the target's place, and not when the job was
// cancelled meanwhile.
FsCopyJob::Outcome FsCopyJob::DeleteSource(const std::string& source)
{
    if (Stopped())
        return Outcome::Stopped;
    return Attempt(source, kRetryAbortIgnore, [&] { return FsKill(source.c_str()) == 0; });
}
