// VPrompt: the about box (F1) and, from it, the credits screen.
#include "app/Credits.h"
#include "app/VPrompt.h"
#include "ui/DialogRun.h"

// The box comes whole from the language file; its control 1 leads on to
// the credits.
void VPrompt::ShowAbout()
{
    VDlg about;
    if (about.Create(kDlgAbout, nullptr, 0) != 0)
        return;
    int result = about.DoModal();
    about.Destroy();
    if (result == dialog_run::kOk)
        ShowCredits();
}
