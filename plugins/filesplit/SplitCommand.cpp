/*
 * Runs the split and join commands for a panel. Each command checks what the panel offers and asks
 * for its inputs in a modal dialog. It then runs the byte work inside the file services' progress
 * job, rereads both panels and shows a message for any failure. WithProgress hands the work to the
 * job callback through a JobContext on its own stack, and JobProgress turns the work's Begin and
 * Advance calls into job calls. Every dialog and text number is its base number plus the current
 * language's offset.
 */
#include "SplitCommand.h"

#include "PieceNames.h"
#include "PieceWork.h"
#include "SplitOffer.h"
#include "SplitTexts.h"
#include "vantor/FsJob.h"
#include "vantor/Plugin.h"
#include "vantor/VDlg.h"
#include "vantor/VMsgBox.h"

#include <functional>

namespace filesplit {

namespace {

// kOk equals the item number of the OK button in the dialogs, and the two field numbers are those
// of their name and size edit items. A change to any of them must be made in the dialog resources
// too.
constexpr int kOk = 1;
constexpr uint32_t kNameField = 1007;
constexpr uint32_t kSizeField = 1083;
constexpr int kReread = 1051;

// The split and join dialogs are these numbers plus the language's offset.
constexpr int kSplitDialog = 1;
// With Russian (offset 100) these select dialog 101 for split and 102 for join.
constexpr int kJoinDialog = 2;

// Hands the work's progress to the progress window.
class JobProgress : public Progress {
public:
    explicit JobProgress(FsJob* job)
        : m_job(job)
    { }
    void Begin(const std::string& source, const std::string& target, uint64_t bytes) override
    {
        FsJobFile(m_job, source.c_str(), target.c_str(), bytes);
    }
    // Any non-zero result of FsJobAdvance becomes false, and that is what the work receives from
    // Advance.
    bool Advance(uint64_t bytes) override { return FsJobAdvance(m_job, bytes) == 0; }

private:
    FsJob* m_job;
};

using Work = std::function<Outcome(Progress&)>;

// Carries the work into RunJobWork and its result back out. It is a local of WithProgress whose
// address goes to FsRunJob.
struct JobContext {
    Work work;
    Outcome outcome;
};

int RunJobWork(FsJob* job, void* context)
{
    auto* run = static_cast<JobContext*>(context);
    JobProgress progress(job);
    run->outcome = run->work(progress);
    return 0;
}

Outcome WithProgress(const std::string& title, uint64_t total, Work work)
{
    JobContext context { std::move(work), {} };
    FsRunJob(title.c_str(), total, RunJobWork, &context);
    return context.outcome;
}

void ShowMessage(const std::string& title, const std::string& text)
{
    VMessageBox(nullptr, VMsgBox::Fit(text.c_str()), title.c_str(), text.c_str(), VMsgBox::kOk,
        VMsgBox::kOk, VMsgBox::kAlert);
}

// What the user is told about a failed split or join; "" when there is
// nothing to tell (it went well, or the user stopped it).
std::string Explain(int language, const Outcome& outcome, bool joining)
{
    std::string text;
    std::string reason = Reason(language, outcome.error);
    switch (outcome.failure) {
    case Failure::None:
    case Failure::Cancelled: return {};
    case Failure::TooSmall: return {}; // told before the work, with the piece size
    case Failure::OpenSource:
        text = Text(language, kTextOpenSource, { outcome.path, reason });
        break;
    case Failure::TargetExists: text = Text(language, kTextExists, { outcome.path }); break;
    case Failure::CreateTarget: text = Text(language, kTextCreate, { outcome.path, reason }); break;
    case Failure::Read: text = Text(language, kTextRead, { outcome.path, reason }); break;
    case Failure::Write: text = Text(language, kTextWrite, { outcome.path, reason }); break;
    }
    // For joining, OpenSource also counts as a write in progress and gets the partial-removed
    // line; for splitting it does not.
    bool wasWriting = outcome.failure == Failure::Read || outcome.failure == Failure::Write
        || (joining && outcome.failure == Failure::OpenSource);
    if (wasWriting)
        text += "\n" + Text(language, kTextPartialRemoved);
    // Example: a split whose Write failed after 3 pieces gets three lines: the write failure with
    // its reason, the partial-removed line and "Complete pieces kept: 3."
    if (!joining && outcome.written > 0)
        text += "\n" + Text(language, kTextPiecesKept, { std::to_string(outcome.written) });
    return text;
}

void RereadBoth(VFilePanel* panel)
{
    VPanelCommand(panel, kReread);
    VPanelPartnerCommand(panel, kReread);
}

const FileEntry* CursorEntry(const VFilePanel* panel)
{
    int cursor = VPanelCurPos(panel);
    if (cursor < 0 || cursor >= VPanelEntryCount(panel))
        return nullptr;
    return VPanelEntries(panel)[cursor];
}

// What the split dialog asked for, once it holds a name and a size.
struct SplitAnswer {
    std::string base;
    uint64_t pieceSize = 0;
};

// Runs the split dialog until it holds what the split needs or is
// cancelled; a wrong entry is explained and the dialog shown again.
bool AskSplit(int language, const FileEntry& entry, SplitAnswer& answer)
{
    VDlg dialog;
    if (dialog.Create(language + kSplitDialog, nullptr, TextLibrary()) != 0)
        return false;
    std::string size
        = dialog.GetItemText(kSizeField) != nullptr ? dialog.GetItemText(kSizeField) : "";
    dialog.ProposeItemText(kSizeField, size.c_str());
    dialog.ProposeItemText(kNameField, DefaultName(entry.name).c_str());
    std::string title = Text(language, kTextSplitTitle);
    bool ok = false;
    while (!ok && dialog.DoModal() == kOk) {
        answer.base = dialog.GetItemText(kNameField);
        std::optional<uint64_t> pieceSize = ParsePieceSize(dialog.GetItemText(kSizeField));
        // The checks run in order: name, then size, then the file's size. A file exactly one piece
        // long passes: 1457664 bytes with a piece size of 1457664 is accepted, while a piece size
        // of 1457665 gets the too-small message.
        if (answer.base.empty())
            ShowMessage(title, Text(language, kTextNoName));
        else if (!pieceSize)
            ShowMessage(title, Text(language, kTextBadSize));
        else if (entry.FileSize() < *pieceSize)
            ShowMessage(
                title, Text(language, kTextTooSmall, { entry.name, std::to_string(*pieceSize) }));
        else
            ok = true;
        // Stored on every pass, 0 when the size did not parse. Only the pass that set ok leaves a
        // value the caller uses.
        answer.pieceSize = pieceSize.value_or(0);
    }
    dialog.Destroy();
    return ok;
}

bool AskJoin(int language, const FileEntry& first, std::string& output)
{
    VDlg dialog;
    if (dialog.Create(language + kJoinDialog, nullptr, TextLibrary()) != 0)
        return false;
    dialog.ProposeItemText(kNameField, DefaultName(first.name).c_str());
    bool ok = false;
    while (!ok && dialog.DoModal() == kOk) {
        output = dialog.GetItemText(kNameField);
        if (output.empty())
            ShowMessage(Text(language, kTextJoinTitle), Text(language, kTextNoName));
        else
            ok = true;
    }
    dialog.Destroy();
    return ok;
}

} // namespace

void RunSplit(VFilePanel* panel)
{
    int language = CurrentLanguage();
    const FileEntry* entry = CursorEntry(panel);
    if (OfferFor(panel) != Offer::Split || entry == nullptr)
        return;
    SplitAnswer answer;
    if (!AskSplit(language, *entry, answer)) {
        // Even a cancelled dialog rereads both panels, whereas RunJoin returns without rereading.
        RereadBoth(panel);
        return;
    }
    std::string directory = VPanelDirectory(panel);
    SplitRequest request { PathIn(directory, entry->name), PathIn(directory, answer.base),
        answer.pieceSize, entry->attributes & kFileReadOnly };
    std::string title = Text(language, kTextSplitTitle);
    Outcome outcome = WithProgress(
        title, entry->FileSize(), [&](Progress& progress) { return Split(request, progress); });
    RereadBoth(panel);
    // Explain stays silent on TooSmall, so that case is told here with the piece size the user
    // entered.
    if (outcome.failure == Failure::TooSmall)
        ShowMessage(title,
            Text(language, kTextTooSmall, { entry->name, std::to_string(answer.pieceSize) }));
    std::string text = Explain(language, outcome, false);
    if (!text.empty())
        ShowMessage(title, text);
}

void RunJoin(VFilePanel* panel)
{
    int language = CurrentLanguage();
    if (OfferFor(panel) != Offer::Join)
        return;
    std::vector<const FileEntry*> files
        = SelectedFiles(VPanelEntries(panel), VPanelEntryCount(panel));
    std::string output;
    // Join is offered only when SelectedFiles finds at least one file, so files has a first
    // element. Its name seeds the default output name.
    if (!AskJoin(language, *files.front(), output))
        return;
    std::string directory = VPanelDirectory(panel);
    std::vector<std::string> inputs;
    uint64_t total = 0;
    for (const FileEntry* file : files) {
        inputs.push_back(PathIn(directory, file->name));
        // The progress total is the sum of the inputs' sizes: pieces of 1457664, 1457664 and 500
        // bytes give 2915828.
        total += file->FileSize();
    }
    std::string target = PathIn(directory, output);
    std::string title = Text(language, kTextJoinTitle);
    Outcome outcome = WithProgress(
        title, total, [&](Progress& progress) { return Join(inputs, target, progress); });
    RereadBoth(panel);
    std::string text = Explain(language, outcome, true);
    if (!text.empty())
        ShowMessage(title, text);
}

} // namespace filesplit
