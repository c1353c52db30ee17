// Names made into shell words, and the test of what is a program.
#include "panels/ShellWord.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ShellWord, QuotesWhatTheShellWouldRead)
{
    struct Case {
        std::string name;
        std::string word;
    };
    // A name stays bare only when every byte is literal, UTF-8 and other high bytes included;
    // space, ';', a single quote and '*' go in double quotes; '$', '`', '"', '\' or '!' force
    // single quotes, as "it's $5" becomes 'it'\''s $5'; empty text is never literal, so it becomes
    // "".
    const Case cases[] = {
        { "plain-name_1.txt", "plain-name_1.txt" },
        { "café.txt", "café.txt" },
        { "\xff\xfe", "\xff\xfe" },
        { "my file.txt", "\"my file.txt\"" },
        { "a;rm -rf ~", "\"a;rm -rf ~\"" },
        { "it's", "\"it's\"" },
        { "*.c", "\"*.c\"" },
        { "$HOME", "'$HOME'" },
        { "`id`", "'`id`'" },
        { "say \"hi\"", "'say \"hi\"'" },
        { "back\\slash", "'back\\slash'" },
        { "it's $5", "'it'\\''s $5'" },
        { "bang!", "'bang!'" },
        { "", "\"\"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellWord(c.name), c.word) << c.name;
}

// A program is a regular file with the owner's execute bit that starts as
// an ELF file or a script does.
TEST(ShellWord, ProgramsAreExecutableElfFilesAndScripts)
{
    // mkdtemp fills in the Xs in place, so pattern then names the new directory.
    char pattern[] = "/tmp/vantor-shellword-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    std::string root = pattern;
    struct Case {
        std::string name;
        std::string start;
        mode_t mode;
        bool program;
    };
    // group-only has the group execute bit but not the owner's; short is one byte, too little for
    // either signature; empty reads nothing.
    const Case cases[] = {
        { "script", "#!/bin/sh\n", 0755, true },
        { "elf",
            "\x7f"
            "ELF\x02\x01",
            0700, true },
        { "not-executable", "#!/bin/sh\n", 0644, false },
        { "group-only", "#!/bin/sh\n", 0654, false },
        { "text", "echo hi\n", 0755, false },
        { "short", "#", 0755, false },
        { "empty", "", 0755, false },
    };
    for (const Case& c : cases) {
        std::ofstream(root + "/" + c.name, std::ios::binary) << c.start;
        chmod((root + "/" + c.name).c_str(), c.mode);
        EXPECT_EQ(IsProgramFile(root + "/" + c.name), c.program) << c.name;
    }
    // The FIFO fails the regular-file test from stat, so it is never opened and the test cannot
    // block on it.
    ASSERT_EQ(mkfifo((root + "/fifo").c_str(), 0755), 0);
    EXPECT_FALSE(IsProgramFile(root + "/fifo")) << "never opened";
    std::filesystem::create_directory(root + "/dir");
    EXPECT_FALSE(IsProgramFile(root + "/dir"));
    // A missing path fails stat.
    EXPECT_FALSE(IsProgramFile(root + "/missing"));
    std::filesystem::remove_all(root);
}

} // namespace
