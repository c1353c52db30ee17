#include "fsmodule/FsJobWindow.h"

#include "fsmodule/FsModuleState.h"
#include "platform/KernelCore.h"
#include "ui/ConsolePort.h"
#include "ui/Framework.h"
#include "vantor/Kernel.h"
#include "vantor/Res.h"
#include "vantor/VMsgBox.h"

namespace {

// Redrawing the path for every file of a large tree would cost more than
// deleting the files; people cannot read faster than this anyway.
constexpr uint32_t kShowEveryMs = 40;

} // namespace

FsJobWindow::FsJobWindow()
    : FsJobWindow(std::make_unique<Dialog>())
{ }

FsJobWindow::FsJobWindow(std::unique_ptr<Dialog> dialog)
    : m_dialog(std::move(dialog))
{
    m_dialog->m_owner = this;
    FsModuleState::Get().Watch(this);
}

FsJobWindow::~FsJobWindow()
{
    FsModuleState::Get().Unwatch(this);
    // Out of the tree before the rest of the job window goes, so that no idle
    // turn reaches it any more.
    m_dialog->Destroy();
}

bool FsJobWindow::Create(DialogId number)
{
    m_created = m_dialog->Create(number, nullptr, ResGetLanguage()) == 0;
    if (m_created)
        m_dialog->Show(1);
    return m_created;
}

int FsJobWindow::RunModal() { return m_created ? m_dialog->DoModal() : -1; }

void FsJobWindow::Abandon()
{
    {
        std::lock_guard guard(m_mutex);
        m_abandoned = true;
    }
    m_answered.notify_all();
}

void FsJobWindow::Close()
{
    if (m_created)
        m_dialog->EndModal(0);
}

void FsJobWindow::ShowPath(uint32_t id, std::string_view path, bool now)
{
    if (!m_created)
        return;
    uint32_t ticks = KeGetTicks();
    if (!now && ticks - m_lastShown < kShowEveryMs)
        return;
    m_lastShown = ticks;
    VWnd* control = m_dialog->GetDlgItem(id);
    if (control != nullptr)
        control->SetText(FsFitPath(path, control->Width()).c_str());
}

int FsJobWindow::Ask(const FsBox& box)
{
    // Without a dialog whose idle turn could serve it, the box is shown
    // straight away.
    if (OnUiThread() || !m_created)
        return FsShowBox(box);
    std::unique_lock guard(m_mutex);
    if (m_abandoned)
        return VMsgBox::kCancel;
    m_question = &box;
    m_hasAnswer = false;
    Console().Wake();
    m_answered.wait(guard, [this] { return m_hasAnswer || m_abandoned; });
    m_question = nullptr;
    return m_hasAnswer ? m_answer : VMsgBox::kCancel;
}

// On the user-interface thread: shows the question the worker waits with,
// in a modal loop of its own (during which this is called again).
void FsJobWindow::ServeQuestion()
{
    FsBox question;
    {
        std::lock_guard guard(m_mutex);
        if (m_question == nullptr || m_serving || m_hasAnswer || m_abandoned)
            return;
        question = *m_question;
        m_serving = true;
    }
    int answer = FsShowBox(question);
    {
        std::lock_guard guard(m_mutex);
        m_serving = false;
        m_answer = answer;
        m_hasAnswer = true;
    }
    m_answered.notify_all();
}

int FsJobWindow::Dialog::OnIdle()
{
    if (m_owner != nullptr)
        m_owner->ServeQuestion();
    return VDlg::OnIdle();
}
