// What the configuration store has to tell the user (a damaged file set
// aside, a directory that cannot be written, a save that failed), shown in
// message boxes once the desktop is up, where nothing covers them.
#pragma once

// Shows each notice not yet shown in a box of its own and waits for each
// to be read; nothing when there are none.
void ShowConfigNotices();
