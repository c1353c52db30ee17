// ACE archives (ACE 1 and 2).
#pragma once

#include "ArchiveFormat.h"

// ReadArchive calls Recognise first, then Walk from the Recognition it returned.
class AceFormat : public ArchiveFormat {
public:
    std::optional<Recognition> Recognise(ByteSource& source) const override;
    ArchiveListing Walk(ByteSource& source, const Recognition& start) const override;
};
