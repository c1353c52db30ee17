#include "fsmodule/VWaitDlg.h"

#include "fsmodule/FsModuleState.h"

// Each idle pass ends the wait box, as cancelled, once no job runs.
int VWaitDlg::OnIdle()
{
    if (FsModuleState::Get().RunningJobs() == 0)
        EndModal(kCancel);
    return VMsgBox::OnIdle();
}
