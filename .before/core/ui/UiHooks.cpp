/*
 * Installs the dialog hooks first, then the menu hooks.
 */
#include "ui/UiHooks.h"

#include "ui/VMsgBox.h"
#include "ui/WindowList.h"

void UiInstallHooks()
{
    DialogsInstallHooks();
    MenusInstallHooks();
}
