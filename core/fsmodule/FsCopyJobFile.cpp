// Copying and moving one file (or link, or FIFO): the questions about an
// existing target, the rename on one file system, and the copy through a
// private temporary directory beside the target.
#include "fsmodule/FsCopyJob.h"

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
#include "vantor/Util.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

using Outcome = FsCopyJob::Outcome;

constexpr int kOntoItself = 1200;
constexpr int kOverwriteText = 1150;
constexpr int kReadOnlyText = 1015;
constexpr VRec kOverwriteRect(-1, -1, 70, 4);
constexpr uint32_t kOverwriteFlags = 0x844;
constexpr uint32_t kQuestionButtons = VMsgBox::kYes | VMsgBox::kNo | VMsgBox::kAll
    | VMsgBox::kSkipAll | VMsgBox::kCancel;
constexpr uint32_t kRetryAbortIgnore = VMsgBox::kRetry | VMsgBox::kAbort | VMsgBox::kIgnore;
// The frame leaves this many columns of the box for its title.
constexpr int kTitleColumns = kOverwriteRect.w - 6;
constexpr char kTemporaryPrefix[] = ".vantor-";
// How long the worker waits between looks at a running copy: short at
// first, so that a small file costs little, then up to a millisecond.
constexpr std::chrono::microseconds kFirstPause(20);
constexpr std::chrono::microseconds kLongestPause(1000);

// Read-only is the owner's write bit; a link has no bits of its own.
bool IsReadOnly(const struct stat& info)
{
    return !S_ISLNK(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

// A socket or device has no contents that a copy could take.
bool IsCopyable(mode_t mode) { return S_ISREG(mode) || S_ISLNK(mode) || S_ISFIFO(mode); }

// A directory of the job's own beside a target, made afresh with the
// owner's bits only, so that nobody else can reach the copy in it while it
// is made. The copy takes the target's place by a rename; whatever is left
// in the directory goes with it.
class TemporaryPlace {
public:
    TemporaryPlace() = default;
    TemporaryPlace(const TemporaryPlace&) = delete;
    TemporaryPlace& operator=(const TemporaryPlace&) = delete;
    ~TemporaryPlace() { Remove(); }

    bool Make(const std::string& target)
    {
        for (;;) {
            char random[16] = "";
            AddRandomName(random);
            std::string directory = FsPath::Parent(target) + "/" + kTemporaryPrefix + random;
            if (mkdir(directory.c_str(), 0700) == 0) {
                m_directory = directory;
                m_file = directory + "/" + target.substr(target.find_last_of('/') + 1);
                return true;
            }
            if (errno != EEXIST) {
                FsFail(directory.c_str(), errno);
                return false;
            }
        }
    }
    const std::string& File() const { return m_file; }
    void Remove()
    {
        if (m_directory.empty())
            return;
        unlink(m_file.c_str());
        rmdir(m_directory.c_str());
        m_directory.clear();
    }

private:
    std::string m_directory;
    std::string m_file;
};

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
    return Answer(Ask(FsQuestionBox(kReadOnlyText, VMsgBox::kYes)), kOpReplaceReadOnly,
        kOpSkipReadOnly);
}

// The copy is made in a place of its own, given the source's bits and
// times, and only then takes the target's name; a move then deletes its
// source. Whatever fails on the way leaves the target as it was.
FsCopyJob::Outcome FsCopyJob::CopyThroughTemporary(
    const std::string& source, const struct stat& info, const std::string& target, bool replace)
{
    if (!IsCopyable(info.st_mode))
        return Refuse(source, FsErrorString(FsErr::NotSupported));
    TemporaryPlace place;
    Outcome outcome = Attempt(target, kRetryCancelSkip, [&] { return place.Make(target); });
    if (outcome == Outcome::Done)
        outcome = CopyData(source, info, place.File());
    if (outcome == Outcome::Done) {
        outcome = Attempt(target, kRetryCancelSkip,
            [&] { return FsCopyAttrTime(source.c_str(), place.File().c_str()) == 0; });
    }
    if (outcome == Outcome::Done) {
        outcome = Attempt(target, kRetryCancelSkip, [&] {
            const char* from = place.File().c_str();
            return (replace ? FsReplace(from, target.c_str()) : FsMove(from, target.c_str())) == 0;
        });
    }
    if (outcome != Outcome::Done || !Moving())
        return outcome;
    return DeleteSource(source);
}

// A retry continues the part already copied.
FsCopyJob::Outcome FsCopyJob::CopyData(
    const std::string& source, const struct stat& info, const std::string& temporary)
{
    if (S_ISFIFO(info.st_mode))
        return Attempt(source, kRetryCancelSkip,
            [&] { return Check(mkfifo(temporary.c_str(), 0600), temporary); });
    uint32_t copyFlags = (m_flags & kOpApiCopy) ? kFsCopyKernel : 0;
    uint64_t size = S_ISREG(info.st_mode) ? static_cast<uint64_t>(info.st_size) : 0;
    return Attempt(source, kRetryCancelSkip, [&] {
        int status = WatchCopy(source, temporary, copyFlags, size);
        copyFlags |= kFsCopyResume;
        if (Stopped())
            return false;
        KeSetError(status);
        return status == 0;
    });
}

// Runs the copy on its thread and shows how it goes; a cancelled job stops
// it after the block it is writing. The status the copy ended with.
int FsCopyJob::WatchCopy(
    const std::string& source, const std::string& temporary, uint32_t copyFlags, uint64_t size)
{
    FsCopyProgress progress;
    KeThreadHandle* thread = FsCopy(source.c_str(), temporary.c_str(), &progress, copyFlags);
    if (thread == nullptr)
        return progress.status;
    std::chrono::microseconds pause = kFirstPause;
    while (progress.status == -1) {
        if (Stopped()) {
            int32_t running = -1;
            progress.status.compare_exchange_strong(running, 0);
            break;
        }
        ShowProgress(progress.bytesCopied, size, false);
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, kLongestPause);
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
