// The credits screen: page after page condenses out of random characters,
// stands for two seconds and is wiped away row by row by a streak of
// random characters. Any key ends it at the next of the two checks each
// page makes (before the page and after its fade-in); the window closes
// and the screen is what it was.
#pragma once

void ShowCredits();

// Where a page's lines go on a screen of `width` x `height`: the first
// line's row, and the column of a line `length` columns long.
int CreditsTopRow(int height, int lines);
int CreditsColumn(int width, int length);
// How many noise characters a fade-in frame at `percent` scatters.
int CreditsNoiseCount(int width, int height, int percent);
