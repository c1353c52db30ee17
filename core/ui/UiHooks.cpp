/*
 * Installs the dialog hooks, then the menu hooks, in one call.
 */
#include "ui/UiHooks.h"

#include "ui/WindowList.h"
#include "vantor/VMsgBox.h"

void UiInstallHooks()
{
    DialogsInstallHooks();
    MenusInstallHooks();
}
