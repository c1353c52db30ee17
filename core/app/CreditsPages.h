// The pages of the credits screen: texts of lines separated by LF, in the
// console's code page 437 (the logo and the rules under the headings are
// drawn with its block and line characters).
#pragma once

#include <string>
#include <vector>

std::vector<std::string> CreditsPages();
