// The job as a whole: its entries, the names their targets get, the
// questions it asks and the way each failure is offered for a retry.
#include "fsmodule/FsCopyJob.h"

#include "fsmodule/FsCopyMask.h"
#include "fsmodule/FsCopyMeter.h"
#include "fsmodule/FsJobWindow.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModule.h"
#include "fsmodule/FsModuleState.h"
#include "fsmodule/FsPath.h"
#include "fsmodule/VCopyDlg.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "platform/KernelCore.h"
#include "res/ResText.h"
#include "vantor/Kernel.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <cerrno>

namespace {

constexpr uint32_t kSkipCancel = VMsgBox::kSkip | VMsgBox::kCancel;
// Two short notes when a job that ran in the background is done.
constexpr uint32_t kDoneHigh = 3500;
constexpr uint32_t kDoneHighMs = 20;
constexpr uint32_t kDoneLow = 3000;
constexpr uint32_t kDoneLowMs = 10;

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// The target of `name` at `destination`: in it when it ends in "/", the
// name a mask in its last component makes, or the destination itself.
std::string TargetFor(const std::string& destination, const std::string& name)
{
    if (destination.empty() || destination.back() == '/')
        return destination + name;
    size_t slash = destination.find_last_of('/');
    std::string last = destination.substr(slash + 1);
    if (!FsIsMask(last))
        return destination;
    return destination.substr(0, slash + 1) + FsApplyMask(last, name);
}

template<typename Value> bool Contains(const std::vector<Value>& values, const Value& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

bool MakeDirectories(const std::string& path)
{
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
        std::string step = path.substr(0, at);
        if (mkdir(step.c_str(), 0777) != 0 && errno != EEXIST) {
            FsFail(step.c_str(), errno);
            return false;
        }
    }
    return true;
}

} // namespace

FsCopyJob::FsCopyJob(std::vector<FsCopySource> sources, std::string destination, uint32_t flags,
    uint64_t total, std::atomic<bool>& cancelled, FsJobWindow& window, VCopyDlg* dialog)
    : m_sources(std::move(sources))
    , m_destination(std::move(destination))
    , m_flags(flags)
    , m_total(total)
    , m_start(KeGetTicks())
    , m_cancelled(cancelled)
    , m_window(window)
    , m_dialog(dialog)
{ }

void FsCopyJob::Run()
{
    {
        FsRunningJob running;
        if (PrepareDestination()) {
            for (size_t i = m_sources.size(); i-- > 0 && !Stopped();)
                CopyEntry(m_sources[i].path, m_destination, m_sources[i].size);
        }
        if (m_dialog != nullptr && m_dialog->Hidden() && !Quiet() && !Stopped()) {
            KeSound(kDoneHigh, kDoneHighMs);
            KeSound(kDoneLow, kDoneLowMs);
        }
    }
    m_window.Close();
}

bool FsCopyJob::Stopped()
{
    if (FsModuleState::Get().Terminating())
        m_cancelled = true;
    return m_cancelled;
}

bool FsCopyJob::PrepareDestination()
{
    struct stat info { };
    if (m_destination.back() != '/' || stat(m_destination.c_str(), &info) == 0)
        return true;
    return Attempt(m_destination, kRetryCancel, [&] { return MakeDirectories(m_destination); })
        == Outcome::Done;
}

// An entry looked at afresh (a listing may be old), and never through a
// link: a link is copied as a link.
FsCopyJob::Outcome FsCopyJob::CopyEntry(
    const std::string& source, const std::string& destination, uint64_t size)
{
    struct stat info { };
    Outcome found = Attempt(
        source, kRetryCancelSkip, [&] { return Check(lstat(source.c_str(), &info), source); });
    if (found != Outcome::Done)
        return found;
    std::string target = TargetFor(destination, BaseName(source));
    if (!FsPath::IsEntryName(BaseName(target)))
        return Refuse(target, FsErrorString(KeErr::InvalidName));
    if (S_ISDIR(info.st_mode))
        return CopyTree(source, info, target, size);
    return CopyFile(source, info, target, Moving() && SameDevice(info, target));
}

bool FsCopyJob::Check(int result, const std::string& path)
{
    if (result == 0)
        return true;
    FsFail(path.c_str(), errno);
    return false;
}

bool FsCopyJob::SameFile(const struct stat& first, const struct stat& second)
{
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool FsCopyJob::SameDevice(const struct stat& source, const std::string& target)
{
    struct stat parent { };
    return stat(FsPath::Parent(target).c_str(), &parent) == 0 && parent.st_dev == source.st_dev;
}

int FsCopyJob::Ask(const FsBox& box)
{
    if (m_dialog != nullptr)
        m_dialog->Refresh(true);
    return m_window.Ask(box);
}

// The answer to a question about one entry: Yes and No for it, All and
// Skip all for it and every further one like it.
FsCopyJob::Outcome FsCopyJob::Answer(int answer, uint32_t yesToAll, uint32_t noToAll)
{
    switch (answer) {
    case VMsgBox::kYes: return Outcome::Done;
    case VMsgBox::kNo: return Outcome::Skipped;
    case VMsgBox::kAll: m_flags |= yesToAll; return Outcome::Done;
    case VMsgBox::kSkipAll: m_flags |= noToAll; return Outcome::Skipped;
    default: m_cancelled = true; return Outcome::Stopped;
    }
}

// What cannot be done at all: the user may skip it (or every further one
// like it) or cancel the job.
FsCopyJob::Outcome FsCopyJob::Refuse(const std::string& path, StringId text)
{
    if (Stopped())
        return Outcome::Stopped;
    if (Quiet() || Contains(m_skippedTexts, text))
        return Outcome::Skipped;
    FsBox box = FsErrorBox(path, 0, kSkipCancel | VMsgBox::kSkipAll, VMsgBox::kSkip);
    box.text = ResText(text);
    int answer = Ask(box);
    if (answer == VMsgBox::kSkipAll)
        m_skippedTexts.push_back(text);
    if (answer == VMsgBox::kSkip || answer == VMsgBox::kSkipAll)
        return Outcome::Skipped;
    m_cancelled = true;
    return Outcome::Stopped;
}

FsCopyJob::Outcome FsCopyJob::Attempt(
    const std::string& path, uint32_t buttons, const std::function<bool()>& step)
{
    return step() ? Outcome::Done : Retry(path, buttons, step);
}

// After `step` failed (the error code tells why): the error box, as long as
// the user asks to try again. Skip and Ignore go on with the next entry,
// Skip all with every further entry that fails the same way; every other
// answer cancels the job.
FsCopyJob::Outcome FsCopyJob::Retry(
    const std::string& path, uint32_t buttons, const std::function<bool()>& step, int lead)
{
    if (buttons & VMsgBox::kSkip)
        buttons |= VMsgBox::kSkipAll;
    for (;;) {
        if (Stopped())
            return Outcome::Stopped;
        int code = KeGetError();
        std::pair<int, int> kind(lead, code);
        if (Quiet() || Contains(m_skippedErrors, kind))
            return Outcome::Skipped;
        FsBox box = FsErrorBox(path, code, buttons, VMsgBox::kRetry);
        if (lead != 0)
            box = FsNoticeBox(path, ResText(static_cast<StringId>(lead)) + "\n" + box.text, buttons,
                VMsgBox::kRetry);
        int answer = Ask(box);
        if (answer == VMsgBox::kSkipAll)
            m_skippedErrors.push_back(kind);
        if (answer == VMsgBox::kSkip || answer == VMsgBox::kIgnore || answer == VMsgBox::kSkipAll)
            return Outcome::Skipped;
        if (answer != VMsgBox::kRetry) {
            m_cancelled = true;
            return Outcome::Stopped;
        }
        if (step())
            return Outcome::Done;
    }
}

void FsCopyJob::ShowProgress(uint64_t copied, uint64_t fileSize, bool now)
{
    if (m_dialog == nullptr)
        return;
    FsCopyMeter meter { m_total, m_done, copied, fileSize, KeGetTicks() - m_start };
    m_dialog->SetReading(meter.Read(), m_total != 0);
    m_dialog->Refresh(now);
}
