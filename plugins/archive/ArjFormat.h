// ARJ archives.
#pragma once

#include "ArchiveFormat.h"

// Recognise finds the main header, and Walk lists the members from that offset.
class ArjFormat : public ArchiveFormat {
public:
    std::optional<Recognition> Recognise(ByteSource& source) const override;
    ArchiveListing Walk(ByteSource& source, const Recognition& start) const override;
};
