// arc_gzip: a gzip file shown as a directory holding its one file.
#include "CompressedPlugin.h"

const CompressedFormat& ThisFormat() { return kGzipFormat; }
