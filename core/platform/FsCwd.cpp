/*
 * Reads and changes the process's working directory: -1 with the error set on failure, 0 with the
 * error cleared on success.
 */
#include <cerrno>
#include <unistd.h>

#include "platform/KeError.h"
#include "vantor/Fs.h"

int FsGetCwd(char* buffer, int size)
{
    if (buffer == nullptr || size <= 0) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    if (getcwd(buffer, static_cast<size_t>(size)) == nullptr) {
        // A buffer too small for the path counts as a bad parameter.
        KeSetError(errno == ERANGE ? KeErr::InvalidParameter : KeErrorFromErrno(errno));
        return -1;
    }
    KeSetError(0);
    return 0;
}

int FsSetCwd(const char* path)
{
    if (chdir(path) != 0) {
        KeSetErrno(errno);
        return -1;
    }
    KeSetError(0);
    return 0;
}
