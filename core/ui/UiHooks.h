// Connects the desktop to the windows built on top of it: the exit
// question, the window list and the key bar.
#pragma once

void UiInstallHooks();
// Gives the desktop its exit question (desktop::Hooks().confirmExit).
void DialogsInstallHooks();
