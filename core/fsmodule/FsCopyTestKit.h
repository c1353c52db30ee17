// Shared by the copy engine's tests: a tree to copy from ("from") and one to
// copy to ("to"), the calls of FS_VGetFiles and FS_VPutFiles as a panel
// makes them, the trees drawn as lists of entries, and the progress window
// of the job that runs.
#pragma once

#include "fsmodule/FsCopyJob.h"
#include "fsmodule/FsModuleTestKit.h"
#include "fsmodule/VCopyDlg.h"
#include "kit/TempDir.h"
#include "vantor/VDesktop.h"

#include <filesystem>
#include <memory>
#include <sys/stat.h>

namespace fstest {

using Names = std::vector<std::string>;

class CopyTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        MakeDir("from");
        MakeDir("to");
    }

    // Copies (moves, with kOpMove) `names` of "from" to `destination`.
    void Get(Entries names, const std::string& destination, uint32_t flags)
    {
        Instance instance = Open(Path("from"));
        EXPECT_EQ(FS_VGetFiles(
                      instance.get(), names.Data(), names.Count(), destination.c_str(), flags, 0),
            0);
    }
    // The same on a desktop, answering its questions with `answers`.
    std::vector<SeenBox> GetAsked(
        Entries names, const std::string& destination, std::u32string answers, uint32_t flags = 0)
    {
        return m_desk.Run(answers, [&] { Get(std::move(names), destination, flags); });
    }
    // Copies (moves) the files that `paths` name into `directory`.
    void Put(Entries paths, const std::string& directory, uint32_t flags)
    {
        Instance instance = Open(directory);
        EXPECT_EQ(FS_VPutFiles(instance.get(), paths.Data(), paths.Count(), flags, 0), 0);
    }

    // Everything below `directory`, sorted: "dir/" for a directory,
    // "link -> target" for a symbolic link, "pipe|" for a FIFO, "name" for
    // anything else.
    static Names Tree(const std::string& directory)
    {
        Names names;
        std::string base = directory + "/";
        for (const auto& item : std::filesystem::recursive_directory_iterator(base)) {
            std::string name = item.path().string().substr(base.size());
            if (item.is_symlink())
                name += " -> " + std::filesystem::read_symlink(item.path()).string();
            else if (item.is_directory())
                name += "/";
            else if (item.is_fifo())
                name += "|";
            names.push_back(name);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    Names Tree(const char* name) const { return Tree(Path(name)); }

    static struct stat Info(const std::string& path)
    {
        struct stat info { };
        EXPECT_EQ(lstat(path.c_str(), &info), 0) << path;
        return info;
    }

    // A directory of its own on another file system, or "" when /dev/shm
    // and the test's directory share one.
    std::string OtherFileSystem()
    {
        struct stat here {
        }, there {};
        if (stat(m_dir.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0
            || here.st_dev == there.st_dev)
            return {};
        m_other = std::make_unique<testkit::TempDir>("/dev/shm", "copy-test", 0700);
        return m_other->Path();
    }

    void TearDown() override
    {
        m_other.reset();
        ModuleTest::TearDown();
    }

    // The progress window of the job that runs now, or null.
    static VCopyDlg* RunningWindow()
    {
        VWnd* desktop = VDesktop::GetFocus();
        while (desktop != nullptr && desktop->GetParent() != nullptr)
            desktop = desktop->GetParent();
        for (int i = 0; desktop != nullptr && i < desktop->ChildCount(); ++i) {
            if (auto* window = dynamic_cast<VCopyDlg*>(desktop->Child(i)))
                return window;
        }
        return nullptr;
    }

    static SeenBox Box(const std::string& title, int text) { return { title, Str(text) }; }

    Desk m_desk;
    std::unique_ptr<testkit::TempDir> m_other;
};

} // namespace fstest
