// Copying and moving a directory: a rename on one file system, else the
// target made (or joined, when it exists) and the tree below the source
// walked (FsTreeWalk) and copied into it, each directory's bits and times
// given to its copy once its entries are done, and for a move each source
// directory removed once all it held has gone.
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsPath.h"
#include "platform/FsCore.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>

namespace {

struct Free {
    void operator()(char* memory) const { free(memory); }
};

} // namespace

// A directory of the source tree being copied, and its copy.
struct FsCopyJob::Level {
    std::string source;
    struct stat info;
    std::string target;
    dev_t targetDevice;
    bool created; // by this job: it gets the source's bits and times
    bool complete; // every entry in it was done
};

FsCopyJob::Outcome FsCopyJob::CopyTree(
    const std::string& source, const struct stat& info, const std::string& target, uint64_t size)
{
    if (IsInside(info, target))
        return Refuse(source, kStrCopyIntoItself);
    if (Moving() && SameDevice(info, target) && FsMove(source.c_str(), target.c_str()) == 0) {
        m_done += size;
        return Outcome::Done;
    }
    FsTreeWalk walk(FsTreeWalk::Mounts::Enter);
    Outcome started = Attempt(source, kRetryCancelSkip, [&] {
        KeSetError(walk.Start(FsPath::Parent(source)));
        return KeGetError() == 0;
    });
    if (started != Outcome::Done)
        return started;
    std::vector<Level> levels;
    Outcome outcome
        = Enter(walk, levels, source.substr(source.find_last_of('/') + 1), info, target);
    while (!levels.empty()) {
        FsTreeItem item;
        // A level whose directory could not be kept open has only its copy
        // left to finish.
        if (Stopped() || walk.Depth() != levels.size() || !walk.Next(item))
            outcome = Leave(walk, levels);
        else if (CopyItem(walk, levels, item) != Outcome::Done)
            levels.back().complete = false;
    }
    return outcome;
}

// Makes the copy of directory `name` of the walk's current directory and
// enters the source. Done when it was entered; the copy made meanwhile
// keeps the source's bits and times either way.
FsCopyJob::Outcome FsCopyJob::Enter(FsTreeWalk& walk, std::vector<Level>& levels,
    const std::string& name, const struct stat& info, const std::string& target)
{
    std::string source = walk.PathOf(name);
    bool created = false;
    if (Outcome made = MakeTargetDirectory(target, created); made != Outcome::Done)
        return made;
    if (created)
        m_cleared.insert(target); // nothing was left in it
    Outcome entered = Attempt(source, kRetryCancelSkip, [&] {
        int code = walk.Push(name);
        KeSetError(code == FsTreeWalk::kMetAgain ? 0 : code);
        return code == 0 || code == FsTreeWalk::kMetAgain;
    });
    if (entered == Outcome::Done && walk.Depth() == levels.size())
        entered = Refuse(source, kStrCopyMetAgain);
    struct stat made { };
    dev_t device = stat(target.c_str(), &made) == 0 ? made.st_dev : 0;
    levels.push_back({ source, info, target, device, created, entered == Outcome::Done });
    if (entered != Outcome::Done) {
        // Not entered: only its copy is left to finish.
        Outcome left = Leave(walk, levels);
        return entered == Outcome::Stopped ? entered : left;
    }
    return entered;
}

// The lowest directory is done (or the job stopped): its copy gets the
// source's bits and times, and a move removes the source once all it held
// has gone. What became of the directory as a whole.
FsCopyJob::Outcome FsCopyJob::Leave(FsTreeWalk& walk, std::vector<Level>& levels)
{
    Level level = std::move(levels.back());
    levels.pop_back();
    bool entered = walk.Depth() > levels.size();
    Outcome outcome = Stopped() ? Outcome::Stopped
        : level.complete        ? Outcome::Done
                                : Outcome::Skipped;
    // A directory made by the job keeps only its owner's bits until now.
    if (level.created) {
        Outcome kept = Attempt(level.target, kRetryCancelSkip,
            [&] { return FsCopyAttrTime(level.info, level.target.c_str()) == 0; });
        outcome = outcome == Outcome::Done ? kept : outcome;
    }
    if (outcome == Outcome::Done && Moving()) {
        outcome = Attempt(
            level.source, kRetryCancel, [&] { return FsRmDir(level.source.c_str()) == 0; });
    }
    if (entered) {
        // The directory above may have to be opened again; without it
        // nothing more of this tree can be reached.
        if (walk.ParentFd() < 0) {
            for (Level& above : levels)
                above.complete = false;
            walk.Clear();
        } else {
            walk.Pop();
        }
    }
    if (!levels.empty() && outcome != Outcome::Done)
        levels.back().complete = false;
    return outcome;
}

// An entry of the walk's current directory, looked at afresh and never
// through a link.
FsCopyJob::Outcome FsCopyJob::CopyItem(
    FsTreeWalk& walk, std::vector<Level>& levels, const FsTreeItem& item)
{
    std::string source = walk.PathOf(item.name);
    std::string target = levels.back().target + "/" + item.name;
    struct stat info { };
    Outcome found = Attempt(source, kRetryCancelSkip, [&] {
        return Check(
            fstatat(walk.CurrentFd(), item.name.c_str(), &info, AT_SYMLINK_NOFOLLOW), source);
    });
    if (found != Outcome::Done)
        return found;
    bool sameDevice = Moving() && info.st_dev == levels.back().targetDevice;
    if (!S_ISDIR(info.st_mode))
        return CopyFile(source, info, target, sameDevice);
    if (sameDevice && FsMove(source.c_str(), target.c_str()) == 0)
        return Outcome::Done;
    return Enter(walk, levels, item.name, info, target);
}

// A directory that is there already takes the copies too.
FsCopyJob::Outcome FsCopyJob::MakeTargetDirectory(const std::string& target, bool& created)
{
    return Attempt(target, kRetryCancelSkip, [&] {
        if (mkdir(target.c_str(), 0700) == 0) {
            created = true;
            return true;
        }
        int error = errno;
        struct stat existing { };
        if (error == EEXIST && lstat(target.c_str(), &existing) == 0 && S_ISDIR(existing.st_mode))
            return true;
        FsFail(target.c_str(), error);
        return false;
    });
}

// Whether `path`, or a directory it lies in, is the directory. The nearest
// part of the path that exists is resolved, links and all, so that every
// way of naming a place below the directory is seen through.
bool FsCopyJob::IsInside(const struct stat& directory, const std::string& path) const
{
    std::unique_ptr<char, Free> real;
    for (std::string step = path; real == nullptr && !step.empty(); step = FsPath::Parent(step))
        real.reset(realpath(step.c_str(), nullptr));
    if (real == nullptr)
        return false;
    for (std::string step = real.get(); !step.empty(); step = FsPath::Parent(step)) {
        struct stat info { };
        if (stat(step.c_str(), &info) == 0 && SameFile(info, directory))
            return true;
    }
    return false;
}
