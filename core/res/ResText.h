// Language strings as the program's own code takes them.
#pragma once

#include "res/ResIds.h"

#include <string>

// String `id` of the current language; "" when it has none.
std::string ResText(StringId id);
