// Copying and moving a directory: a rename on one file system, else the
// target made (or joined, when it exists) and everything in the source
// copied into it, the source's bits and times given to it afterwards, and
// for a move the source removed once all it held has gone.
#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsMessages.h"
#include "fsmodule/FsPath.h"
#include "platform/FsError.h"
#include "platform/KeError.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

constexpr int kIntoItself = 1201;
constexpr int kMetAgain = 1202;

struct Free {
    void operator()(char* memory) const { free(memory); }
};

// The names in a directory, but ".."; false with the error code set when it
// cannot be read.
bool ReadNames(const std::string& directory, std::vector<std::string>& names)
{
    names.clear();
    FsFindContext* search = FsFindInit(directory.c_str(), "*", kFsAllAttr);
    int count = 0;
    const FsEntry* entries = FsFind(search, 0, &count);
    for (int i = 0; i < count; ++i) {
        if (std::string_view(entries[i].name) != "..")
            names.emplace_back(entries[i].name);
    }
    // Only the root lists nothing at all when it is empty.
    int error = entries == nullptr ? KeGetError() : 0;
    FsFindClose(search);
    KeSetError(error);
    return error == 0 || error == KeErr::NoMoreFiles;
}

} // namespace

FsCopyJob::Outcome FsCopyJob::CopyTree(
    const std::string& source, const struct stat& info, const std::string& target, uint64_t size)
{
    // Below the outermost entries, only a mount can lead back up; the
    // directories open on the way tell that.
    if (m_open.empty() && IsInside(info, target))
        return Refuse(source, kIntoItself);
    std::pair<dev_t, ino_t> self(info.st_dev, info.st_ino);
    if (std::find(m_open.begin(), m_open.end(), self) != m_open.end())
        return Refuse(source, kMetAgain);
    if (Moving() && SameDevice(info, target) && FsMove(source.c_str(), target.c_str()) == 0) {
        m_done += size;
        return Outcome::Done;
    }
    bool created = false;
    if (Outcome made = MakeTargetDirectory(target, created); made != Outcome::Done)
        return made;
    m_open.push_back(self);
    Outcome outcome = CopyContents(source, target);
    m_open.pop_back();
    // A directory made by the job keeps only its owner's bits until then.
    if (created) {
        Outcome kept = Attempt(target, kRetryCancelSkip,
            [&] { return FsCopyAttrTime(source.c_str(), target.c_str()) == 0; });
        outcome = outcome == Outcome::Done ? kept : outcome;
    }
    if (outcome != Outcome::Done || !Moving())
        return outcome;
    return Attempt(source, kRetryCancel, [&] { return FsRmDir(source.c_str()) == 0; });
}

// Done only when every entry was.
FsCopyJob::Outcome FsCopyJob::CopyContents(const std::string& source, const std::string& target)
{
    std::vector<std::string> names;
    if (Outcome listed
        = Attempt(source, kRetryCancelSkip, [&] { return ReadNames(source, names); });
        listed != Outcome::Done)
        return listed;
    Outcome outcome = Outcome::Done;
    std::string inside = target + "/";
    for (size_t i = names.size(); i-- > 0;) {
        if (Stopped())
            return Outcome::Stopped;
        Outcome one = CopyEntry(FsPath::Join(source, names[i]), inside, 0);
        if (one == Outcome::Stopped)
            return one;
        if (one != Outcome::Done)
            outcome = Outcome::Skipped;
    }
    return outcome;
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
