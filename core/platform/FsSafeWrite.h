// Replacing a file's contents so that a failure never costs the old ones.
//
// The new contents go to a temporary file beside the target, are flushed to
// the disk and then renamed over the target in one step, with the target's
// permission bits, owner and group. A symbolic link is followed to the file
// it leads to, which is the one replaced, so the link stays a link.
//
// Where a rename would change which file the name is (the file has other
// hard links, or its owner or group could not be given to the new file, or
// the directory may not be written while the file may), the file is
// written in place instead: its space is reserved first, so that a full
// disk or a file-size limit refuses the save before a byte of the old
// contents is touched, and every write is checked.
//
//   FsSafeWrite save;
//   if (save.Begin(path, size) != 0 || save.Write(data, size) != 0 || save.Commit() != 0)
//       ... KeGetError() says why; the old file is as it was
//
// Every failing call sets the thread's error code and returns -1; after a
// failure (or without Commit) the temporary file is removed.
#pragma once

#include "platform/FsFd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/types.h>

class FsSafeWrite {
public:
    enum class Method { Rename, InPlace };

    FsSafeWrite();
    ~FsSafeWrite();
    FsSafeWrite(const FsSafeWrite&) = delete;
    FsSafeWrite& operator=(const FsSafeWrite&) = delete;

    // Prepares to give `path` new contents of `size` bytes. Fails when the
    // file (or, for a new file, its directory) may not be written, or is not
    // a regular file.
    int Begin(const char* path, uint64_t size);
    // Appends to the new contents.
    int Write(const void* data, size_t size);
    // Makes the new contents the file's: all `size` bytes must have been
    // written.
    int Commit();

    Method GetMethod() const { return m_method; }
    // The file that is replaced: the path with its symbolic links followed.
    const std::string& Target() const { return m_target; }

private:
    int Fail(const std::string& path, int err);
    int FailWith(int code);
    int ResolveTarget(const char* path);
    int CheckTarget();
    int OpenTemporary();
    bool TakeOwnership();
    int OpenInPlace();
    int Flush();
    int CommitRename();
    int CommitInPlace();
    void Abandon();

    Method m_method = Method::Rename;
    std::string m_target;
    std::string m_temporary;
    bool m_exists = false;
    mode_t m_mode = 0;
    uid_t m_owner = 0;
    gid_t m_group = 0;
    uint64_t m_oldSize = 0;
    uint64_t m_size = 0;
    uint64_t m_written = 0;
    FsFd m_fd;
    std::unique_ptr<char[]> m_buffer;
    size_t m_buffered = 0;
    bool m_failed = false;
};
