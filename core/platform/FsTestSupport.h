// Shared by the file services' tests: a private directory per test, file
// helpers, listings as sorted names, and running a step in a child process
// (as an unprivileged user where a permission is tested).
#pragma once

#include "kit/Files.h"
#include "kit/OtherUser.h"
#include "kit/TempDir.h"
#include "vantor/Fs.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using testkit::kNobody;
using testkit::ReadWholeFile;
using testkit::RunAsNobody;
using testkit::RunInChild;
using testkit::WriteWholeFile;

// Bytes that differ from one position to the next, so a misplaced block shows.
inline std::string Pattern(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
    return text;
}

// A fresh directory under /tmp, removed with everything in it at the end.
class FsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<testkit::TempDir>("fs-test");
        ASSERT_FALSE(m_temp->Path().empty());
        m_dir = m_temp->Path();
    }
    void TearDown() override { m_temp.reset(); }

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

    std::unique_ptr<testkit::TempDir> m_temp;
    std::string m_dir;
};
