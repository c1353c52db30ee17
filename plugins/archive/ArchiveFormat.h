// One archive format's reader: recognising an archive and walking its
// headers. Readers only read; they never trust a length, never read past
// the end and always move forward, so a walk ends on any input.
#pragma once

#include "ArchiveMember.h"
#include "ByteSource.h"

#include <optional>
#include <string>

class ArchiveFormat {
public:
    virtual ~ArchiveFormat() = default;
    // Where the archive starts, or nothing when the bytes are not this
    // format.
    virtual std::optional<Recognition> Recognise(ByteSource& source) const = 0;
    // Every member found from `start` on; a damaged archive yields what was
    // read before the damage.
    virtual ArchiveListing Walk(ByteSource& source, const Recognition& start) const = 0;
};

// Recognises, then walks; an empty listing marked damaged when the bytes
// are not of the format.
ArchiveListing ReadArchive(const ArchiveFormat& format, ByteSource& source);

// The host systems whose archives use "\" between names.
std::string DosPathToSlashes(std::string name);
