// Shared by the file services' tests: a private directory per test, file
// helpers, listings as sorted names, and running a step in a child process
// (as an unprivileged user where a permission is tested).
#pragma once

#include "vantor/Fs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

inline constexpr uid_t kNobody = 65534;

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

inline void WriteWholeFile(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Bytes that differ from one position to the next, so a misplaced block shows.
inline std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return text;
}

// Runs `body` in a forked child and returns its exit code, or 128 plus the
// signal that ended it. The child leaves with _exit, past the test framework.
inline int RunInChild(const std::function<int()>& body)
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The same as the user nobody; 255 when the child could not become nobody.
inline int RunAsNobody(const std::function<int()>& body)
{
    return RunInChild([&] {
        if (setgroups(0, nullptr) != 0 || setresgid(kNobody, kNobody, kNobody) != 0
            || setresuid(kNobody, kNobody, kNobody) != 0)
            return 255;
        return body();
    });
}

// A fresh directory under /tmp, removed with everything in it at the end.
class FsTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vantor-fs-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // The sorted names FsFind delivers.
    static std::vector<std::string> ListNames(
        const std::string& directory, uint32_t filter = kFsAllAttr, const char* mask = "*")
    {
        std::vector<std::string> names;
        FsFindContext* context = FsFindInit(directory.c_str(), mask, filter);
        int count = 0;
        FsEntry* entries = FsFind(context, 0, &count);
        for (int i = 0; i < count; ++i)
            names.emplace_back(entries[i].name);
        FsFindClose(context);
        std::sort(names.begin(), names.end());
        return names;
    }

    // The entry of that name in a full listing of `directory`.
    static FsEntry Find(const std::string& directory, const std::string& name)
    {
        FsFindContext* context = FsFindInit(directory.c_str(), "*", kFsAllAttr);
        int count = 0;
        FsEntry* entries = FsFind(context, 0, &count);
        FsEntry found {};
        for (int i = 0; i < count; ++i) {
            if (entries[i].name == name)
                found = entries[i];
        }
        FsFindClose(context);
        found.name = nullptr; // it went with the listing
        return found;
    }

    static bool IsRoot() { return geteuid() == 0; }

    std::string m_dir;
};
