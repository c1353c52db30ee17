/*
 * Table-driven tests of the prompt text helpers: each test feeds a list of inputs to one function
 * and compares its result case by case, naming the failing input in the message.
 */
#include "app/PromptText.h"
#include "platform/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(PromptText, NamesAreQuotedOnlyWhenTheShellWouldReadThemOtherwise)
{
    struct Case {
        const char* name;
        const char* quoted;
    };
    // Bytes from 0x80 up pass unquoted, valid UTF-8 or not; "~", "#" and "=" are quoted because
    // they are missing from the literal list.
    const Case cases[] = {
        { "notes.txt", "notes.txt" },
        { "a-b_c,d:e@f+g%h/i", "a-b_c,d:e@f+g%h/i" },
        { "Grüße.txt", "Grüße.txt" },
        { "\xff\xfe.bin", "\xff\xfe.bin" },
        { "my file", "'my file'" },
        { "it's", "'it'\\''s'" },
        { "$(rm -rf ~)", "'$(rm -rf ~)'" },
        { "a;b", "'a;b'" },
        { "x=1", "'x=1'" },
        { "~home", "'~home'" },
        { "#tag", "'#tag'" },
        { "back\\slash", "'back\\slash'" },
        { "line\nbreak", "'line\nbreak'" },
        { "", "''" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShellQuoted(c.name), c.quoted) << c.name;
}

TEST(PromptText, ExpansionReplacesOnlyItsThreeSequences)
{
    // The values are given already quoted, as a caller must pass them; the expansion inserts them
    // without adding quotes of its own.
    Expansion file { "'a b.txt'", "'/tmp/x/a b.txt'" };
    struct Case {
        const char* line;
        const char* expanded;
    };
    // "date +%d.%m" shows that any other letter after "%" is left alone.
    const Case cases[] = {
        { "echo %f", "echo 'a b.txt'" },
        { "cat %F | wc", "cat '/tmp/x/a b.txt' | wc" },
        { "%f%F", "'a b.txt''/tmp/x/a b.txt'" },
        { "printf 100%%", "printf 100%" },
        { "%%f", "%f" },
        { "date +%d.%m", "date +%d.%m" },
        { "50%", "50%" },
        { "%", "%" },
        { "", "" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandCommand(c.line, file), c.expanded) << c.line;
    // An empty Expansion leaves the brackets empty rather than keeping the sequences.
    EXPECT_EQ(ExpandCommand("echo [%f] [%F]", Expansion {}), "echo [] []");
}

TEST(PromptText, OnlyCdAndChdirAsWholeWordsChangeTheDirectory)
{
    struct Case {
        const char* line;
        std::optional<std::string> argument;
    };
    // Leading blanks and controls are skipped and any case is accepted, but the word must end at a
    // blank: "cdrom", "chdirs" and "c:" are other commands.
    const Case cases[] = {
        { "cd /tmp", "/tmp" },
        { "  \tCD  src  ", "src" },
        { "chdir ..", ".." },
        { "ChDir\t/usr", "/usr" },
        { "cd", "" },
        { "cd   ", "" },
        { "cdrom", std::nullopt },
        { "chdirs x", std::nullopt },
        { "echo cd x", std::nullopt },
        { "c:", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectoryChangeArgument(c.line), c.argument) << c.line;
}

TEST(PromptText, ACdArgumentIsReadAsTheShellWouldReadOneWord)
{
    struct Case {
        const char* argument;
        const char* target;
    };
    // Home is "/home/u" in every case; "'~'" and "~other" show which tildes are left as names.
    const Case cases[] = {
        { "", "/home/u" },
        { "~", "/home/u" },
        { "~/src", "/home/u/src" },
        { "'~'", "~" },
        { "~other", "~other" },
        { "'my dir'", "my dir" },
        { "\"say \\\"hi\\\"\"", "say \"hi\"" },
        { "my\\ dir", "my dir" },
        { "'it'\\''s'", "it's" },
        // Not a single word: taken as it was typed.
        { "my dir", "my dir" },
        { "'open", "'open" },
        { "/srv/back\\slash", "/srv/backslash" },
    };
    // The last case has a backslash, so unquoting is tried and succeeds: as one unquoted word the
    // backslash just takes the "s" after it.
    for (const Case& c : cases)
        EXPECT_EQ(DirectoryChangeTarget(c.argument, "/home/u"), c.target) << c.argument;
}

TEST(PromptText, PathsResolveTheirDotsByTheText)
{
    struct Case {
        const char* base;
        const char* target;
        const char* path;
    };
    // Backslashes are not separators here: "x\\y" stays one part.
    const Case cases[] = {
        { "/home/u", "src", "/home/u/src" },
        { "/home/u", "../v/./w/", "/home/v/w" },
        { "/home/u", "/etc//ssh/", "/etc/ssh" },
        { "/", "..", "/" },
        { "/a", "../../..", "/" },
        { "/a/b", ".", "/a/b" },
        { "/a", "x\\y", "/a/x\\y" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.base, c.target), c.path) << c.base << " + " << c.target;
}

TEST(PromptText, ALongPromptPathIsShortenedSoThatTheArrowStandsInTheMiddle)
{
    // The path has 55 characters, enough to reach half of an 80-column line.
    std::string path = "/home/someone/projects/vantor/build/tests/fixtures/deep";
    ASSERT_GE(path.size(), 40u);
    PromptPathView view = ShortenPromptPath(path, 80);
    EXPECT_EQ(view.columns, 40);
    // Three head columns, "... " and the last 33 columns add up to 40.
    EXPECT_EQ(view.text, "/ho... " + path.substr(path.size() - 33));

    // Just below half the line it stays whole; at half it is shortened.
    EXPECT_EQ(ShortenPromptPath(std::string(39, 'a'), 80).text, std::string(39, 'a'));
    EXPECT_EQ(ShortenPromptPath(std::string(39, 'a'), 80).columns, 39);
    EXPECT_EQ(ShortenPromptPath(std::string(40, 'a'), 80).text, "aaa... " + std::string(33, 'a'));
    EXPECT_EQ(ShortenPromptPath("/tmp", 80).text, "/tmp");
    EXPECT_EQ(ShortenPromptPath("", 80).columns, 0);
}

TEST(PromptText, ShortenedPathsCountColumnsAndNeverCutAWideCharacter)
{
    // Twenty wide characters take 40 columns.
    std::string wide;
    // Twenty wide characters after "/" make 41 columns, past the half of 40.
    for (int i = 0; i < 20; ++i)
        wide += "\xe6\x97\xa5"; // 日
    PromptPathView view = ShortenPromptPath("/" + wide, 80);
    EXPECT_EQ(view.columns, 40);
    EXPECT_EQ(Text::Width(view.text), 40);
    // "/" and one wide character fill the first three columns; the tail of
    // 33 columns holds 16 wide characters and a blank.
    EXPECT_EQ(view.text.substr(0, 4), "/\xe6\x97\xa5");
    // The head then ends right after the first wide character, 4 bytes in.
    EXPECT_EQ(view.text.substr(4, 4), "... ");

    // A path that is not valid UTF-8 is measured by its replacement marks.
    EXPECT_EQ(ShortenPromptPath("/\xff\xfe", 80).columns, 3);
}

TEST(PromptText, NarrowLinesShowOnlyAsMuchAsHalfTheirWidth)
{
    // Half of 20 is 10, leaving a 3-column tail; at 12 the tail width is -1, so "/us... " is cut
    // to 6 columns, and at 10 to 5.
    EXPECT_EQ(ShortenPromptPath("/usr/share/doc", 20).text, "/us... doc");
    EXPECT_EQ(ShortenPromptPath("/usr/share/doc", 12).text, "/us...");
    EXPECT_EQ(ShortenPromptPath("/usr/share/doc", 10).text, "/us..");
    // Eight columns or fewer: no path at all, the ">" still in the middle.
    EXPECT_EQ(ShortenPromptPath("/usr/share/doc", 8).text, "    ");
    EXPECT_EQ(ShortenPromptPath("/usr/share/doc", 8).columns, 4);
}

} // namespace
