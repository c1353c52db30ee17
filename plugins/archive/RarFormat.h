// RAR archives: the old format of RAR 1.3 and 1.4, the block format of
// RAR 1.5 to 4 and the format of RAR 5 and later.
#pragma once

#include "ArchiveFormat.h"

class RarFormat : public ArchiveFormat {
public:
    enum Variant { kOld = 1, kRar15 = 2, kRar5 = 3 };

    std::optional<Recognition> Recognise(ByteSource& source) const override;
    ArchiveListing Walk(ByteSource& source, const Recognition& start) const override;
};

// The walks behind RarFormat::Walk, from the marker at `offset`.
ArchiveListing WalkOldRar(ByteSource& source, uint64_t offset);
ArchiveListing WalkRar15(ByteSource& source, uint64_t offset);
ArchiveListing WalkRar5(ByteSource& source, uint64_t offset);
