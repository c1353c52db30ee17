// The user console: the process's user screen (what child programs and the
// lines printed between them left on the terminal) and the switch that
// sends child programs through a pseudo-terminal to keep it.
//
// The console asks it for the desktop's background and tells it when it
// takes the terminal or sees a resize; the kernel hands it the programs to
// run. While the console holds the terminal, the terminal's main screen
// still shows what it showed before: the first output after the console
// gave it back paints the user screen there first, so that what the user
// sees and what is kept agree from then on.
#pragma once

#include "vantor/Console.h"

#include <vector>

namespace UserConsole {

// True when a program run now goes through a pseudo-terminal: the capture
// is on, standard input and output are a terminal, and nobody holds it.
bool Captures();
// Runs the program at `path` through a pseudo-terminal (see ChildTerminal);
// the exit status, or -1 with `*error` an errno value.
int Run(const char* path, const char* const argv[], int* error);

// The console took the terminal, which has this size now.
void Taken(int width, int height);
// The terminal has a new size.
void Resize(int width, int height);
// The kept picture at this size, when the capture is on.
bool Picture(int width, int height, std::vector<Cell>* cells);

} // namespace UserConsole
