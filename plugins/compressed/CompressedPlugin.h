// The entry points of the gzip and bzip2 plug-ins: a compressed file shown
// as a directory holding its one file. Each library supplies its format.
#pragma once

#include "CompressedHeader.h"

// Defined once per library.
const CompressedFormat& ThisFormat();
