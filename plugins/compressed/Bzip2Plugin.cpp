// arc_bzip2: a bzip2 file shown as a directory holding its one file.
#include "CompressedPlugin.h"

const CompressedFormat& ThisFormat() { return kBzip2Format; }
