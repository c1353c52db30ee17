// The process's current directory, shared by every thread.
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <unistd.h>

int FsGetCwd(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return FsFailWith(KeErr::InvalidParameter);
    // getcwd fails with ERANGE when the path and its terminating NUL need more than `size` bytes.
    // Only that case becomes BufferOverflow.
    if (getcwd(buffer, static_cast<size_t>(size)) == nullptr)
        return FsFailWith(errno == ERANGE ? FsErr::BufferOverflow : KeErrorFromErrno(errno));
    return FsSucceed();
}

int FsSetCwd(const char* path)
{
    if (path == nullptr)
        return FsFailWith(KeErr::InvalidParameter);
    // FsFail receives the path, so a missing parent can be reported differently from a missing
    // final name.
    return chdir(path) == 0 ? FsSucceed() : FsFail(path, errno);
}
