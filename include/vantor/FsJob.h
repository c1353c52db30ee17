// Long work of a plug-in with the copy's progress window: the work runs on
// a thread of its own while the window shows the file it copies, how much
// is done, the speed and the time left, and Esc or Cancel stops it.
//
//     int Work(FsJob* job, void* context)
//     {
//         FsJobFile(job, source, target, size);
//         while (...) {
//             ... copy a block ...
//             if (FsJobAdvance(job, block) != 0)
//                 return ...; // stopped by the user: undo what is unfinished
//         }
//         return 0;
//     }
//     int result = FsRunJob("Split", total, Work, &context);
#pragma once

#include "vantor/Export.h"

#include <cstdint>

struct FsJob;

VEXTERN_C
{
    typedef int (*FsJobWork)(FsJob * job, void* context);

    // Runs `work` on a worker thread while the calling (user-interface)
    // thread shows the copy's progress window, titled `title` (null keeps the
    // window's own title), for `total` bytes (0 when not known); returns what
    // `work` returned. When the window cannot be shown the work runs on the
    // calling thread, unwatched.
    VEXPORT int FsRunJob(const char* title, uint64_t total, FsJobWork work, void* context);
    // From the work: it begins copying `source` into `target`, `bytes` long
    // (0 when not known).
    VEXPORT void FsJobFile(FsJob * job, const char* source, const char* target, uint64_t bytes);
    // From the work: `bytes` more are done. 0 while the job goes on; 1 once
    // the user stopped it (or the program is ending), and the work should
    // then stop and remove what it left unfinished.
    VEXPORT int FsJobAdvance(FsJob * job, uint64_t bytes);
}
