// ZIP archives, ZIP64 included: listed from the central directory at the
// end of the file.
#pragma once

#include "ArchiveFormat.h"

class ZipFormat : public ArchiveFormat {
public:
    std::optional<Recognition> Recognise(ByteSource& source) const override;
    ArchiveListing Walk(ByteSource& source, const Recognition& start) const override;
};
