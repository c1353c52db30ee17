// The Cfg functions as callers see them: typed queries, buffer sizes, null
// handles, sections created by opening, names without regard to case.
#include "config/CfgTestSupport.h"
#include "platform/KeError.h"

#include <array>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

// Sentinel put in every output before a call that should fail, so any partial write would show.
constexpr int32_t kUntouched = 0x5A5A5A5A;

// Sets an environment variable for one test and restores it afterwards.
class EnvGuard {
public:
    // Keeps the name pointer without copying it, so the name must outlive the guard; a null value
    // unsets the variable for the test.
    EnvGuard(const char* name, const char* value)
        : m_name(name)
    {
        // The old value is copied because the pointer getenv returns may change once setenv or
        // unsetenv runs.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvGuard()
    {
        // A variable that was absent before is unset again rather than left empty.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// A store holding one value of each type in "Main".
class CfgApiTest : public CfgTest {
protected:
    // CfgTest::SetUp runs first; the values then stored in Main are the fixtures every CfgApiTest
    // reads.
    void SetUp() override
    {
        CfgTest::SetUp();
        ASSERT_EQ(CfgInit("vantor.ini"), 0);
        m_main = CfgOpen("Main");
        ASSERT_NE(m_main, nullptr);
        CfgSetSz(m_main, "Text", "abc");
        // Thirty-nine characters, so the size query counts 40 with the terminator and a 30-byte
        // buffer is too small.
        CfgSetSz(m_main, "Forty", std::string(39, 'x').c_str());
        // Sixteen bytes with no terminator, stored as bytes and not as text.
        CfgSetBytes(m_main, "Sixteen", "0123456789abcdef", 16);
        CfgSetDw(m_main, "Number", 7);
        // 2^40 does not fit 32 bits, so reading Big as dw must fail rather than truncate.
        CfgSetQw(m_main, "Big", int64_t(1) << 40);
    }

    CfgHandle m_main = nullptr;
};

TEST_F(CfgApiTest, QueryOfAnotherTypeOrMissingNameFailsAndLeavesTheVariable)
{
    struct Case {
        const char* name;
        const char* query;
    };
    // Each case pairs a name with a query of the wrong type, or names nothing: Number as sz must
    // not format the number, Sixteen as sz must not read bytes as text.
    const std::array cases = { Case { "Text", "dw" }, Case { "Big", "dw" }, Case { "Number", "qw" },
        Case { "Number", "sz" }, Case { "Sixteen", "sz" }, Case { "Text", "bin" },
        Case { "Missing", "dw" }, Case { "Missing", "sz" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " as " + c.query);
        int32_t dw = kUntouched;
        int64_t qw = kUntouched;
        char buffer[64] = "untouched";
        // Picks the query from the case's tag; whichever runs writes to an output still holding
        // its sentinel.
        int result = std::strcmp(c.query, "dw") == 0 ? CfgQueryDw(m_main, c.name, &dw)
            : std::strcmp(c.query, "qw") == 0        ? CfgQueryQw(m_main, c.name, &qw)
            : std::strcmp(c.query, "sz") == 0
            ? CfgQuerySz(m_main, c.name, buffer, sizeof buffer)
            : CfgQueryBytes(m_main, c.name, buffer, sizeof buffer);
        EXPECT_EQ(result, -1);
        EXPECT_NE(KeGetError(), 0);
        EXPECT_EQ(dw, kUntouched);
        EXPECT_EQ(qw, kUntouched);
        EXPECT_STREQ(buffer, "untouched");
    }
}

TEST_F(CfgApiTest, QuerySzCountsTheTerminator)
{
    // An error is set first so that the zero read after the size query shows a successful call
    // clears it.
    KeSetError(KeErr::GeneralFailure);
    // With a null buffer and size 0 the call returns the size needed: 3 characters plus the
    // terminator gives 4.
    EXPECT_EQ(CfgQuerySz(m_main, "Text", nullptr, 0), 4);
    EXPECT_EQ(KeGetError(), 0);

    char exact[4];
    // A buffer of exactly the needed size succeeds with 0; one byte less fails with -1.
    EXPECT_EQ(CfgQuerySz(m_main, "Text", exact, sizeof exact), 0);
    EXPECT_STREQ(exact, "abc");
    char tooSmall[3];
    EXPECT_EQ(CfgQuerySz(m_main, "Text", tooSmall, sizeof tooSmall), -1);

    EXPECT_EQ(CfgQuerySz(m_main, "Forty", nullptr, 0), 40);
    char thirty[30];
    EXPECT_EQ(CfgQuerySz(m_main, "Forty", thirty, sizeof thirty), -1);
}

TEST_F(CfgApiTest, QueryBytesFillsOnlyTheStoredLength)
{
    // The size query for bytes returns the stored length, 16, with no terminator counted.
    EXPECT_EQ(CfgQueryBytes(m_main, "Sixteen", nullptr, 0), 16);
    std::array<char, 20> buffer;
    buffer.fill('#');
    EXPECT_EQ(CfgQueryBytes(m_main, "Sixteen", buffer.data(), buffer.size()), 0);
    // Only 16 bytes are written; the four trailing '#' show nothing beyond them is touched, not
    // even by a terminator.
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), "0123456789abcdef####");
    // A buffer of 15, one short of the stored length, fails instead of truncating.
    EXPECT_EQ(CfgQueryBytes(m_main, "Sixteen", buffer.data(), 15), -1);
}

TEST_F(CfgApiTest, NumbersAreReadAtTheirOwnWidth)
{
    int32_t dw = 0;
    int64_t qw = 0;
    EXPECT_EQ(CfgQueryDw(m_main, "Number", &dw), 0);
    EXPECT_EQ(dw, 7);
    EXPECT_EQ(CfgQueryQw(m_main, "Big", &qw), 0);
    EXPECT_EQ(qw, int64_t(1) << 40);
    // A null destination fails even when the name and type match.
    EXPECT_EQ(CfgQueryDw(m_main, "Number", nullptr), -1);
}

TEST_F(CfgApiTest, NullHandleFailsEveryCall)
{
    int32_t dw = kUntouched;
    int64_t qw = 0;
    char buffer[8];
    // Every query and set form gets a null handle, including the size query with a null buffer.
    const std::array<std::function<int()>, 9> calls = {
        [&] { return CfgQueryDw(nullptr, "Number", &dw); },
        [&] { return CfgQueryQw(nullptr, "Big", &qw); },
        [&] { return CfgQuerySz(nullptr, "Text", buffer, sizeof buffer); },
        [&] { return CfgQuerySz(nullptr, "Text", nullptr, 0); },
        [&] { return CfgQueryBytes(nullptr, "Sixteen", buffer, sizeof buffer); },
        [&] { return CfgSetDw(nullptr, "Number", 1); },
        [&] { return CfgSetQw(nullptr, "Big", 1); },
        [&] { return CfgSetSz(nullptr, "Text", "x"); },
        [&] { return CfgSetBytes(nullptr, "Sixteen", "x", 1); },
    };
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(calls[i](), -1);
        // Each failure must report InvalidHandle, not just any error.
        EXPECT_EQ(KeGetError(), KeErr::InvalidHandle);
    }
    // Closing a null handle fails too, and dw shows no call wrote through its pointer.
    EXPECT_EQ(CfgClose(nullptr), -1);
    EXPECT_EQ(dw, kUntouched);
}

TEST_F(CfgApiTest, OpeningCreatesASectionThatIsSavedEmpty)
{
    // Opening an unknown name creates the section rather than failing.
    CfgHandle empty = CfgOpen("Nothing here");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CfgClose(empty), 0);
    // After closing, the file holds the header on a line of its own even though the section has no
    // values.
    EXPECT_NE(ReadWholeFile(FilePath()).find("\n[Nothing here]\n"), std::string::npos);
}

TEST_F(CfgApiTest, NamesIgnoreCaseAndKeepTheirFirstSpelling)
{
    // A handle opened as "MAIN" reaches the same section as m_main, so the value set through it
    // reads back through m_main as "number".
    CfgHandle shouting = CfgOpen("MAIN");
    ASSERT_NE(shouting, nullptr);
    EXPECT_EQ(CfgSetDw(shouting, "NUMBER", 8), 0);
    int32_t dw = 0;
    EXPECT_EQ(CfgQueryDw(m_main, "number", &dw), 0);
    EXPECT_EQ(dw, 8);
    CfgClose(shouting);

    std::string text = ReadWholeFile(FilePath());
    EXPECT_NE(text.find("[Main]"), std::string::npos);
    // The file keeps the first spellings, "Main" and "Number", and writes the value with its type
    // as "dw:8".
    EXPECT_NE(text.find("Number = dw:8"), std::string::npos);
    EXPECT_EQ(text.find("MAIN"), std::string::npos);
    EXPECT_EQ(text.find("NUMBER"), std::string::npos);
}

TEST_F(CfgApiTest, ShutdownInvalidatesHandlesAndTheStoreCanStartAgain)
{
    ASSERT_EQ(CfgShutdown(), 0);
    int32_t dw = kUntouched;
    // After CfgShutdown the handle from SetUp is refused and no section opens until CfgInit runs
    // again.
    EXPECT_EQ(CfgQueryDw(m_main, "Number", &dw), -1);
    EXPECT_EQ(CfgOpen("Main"), nullptr);

    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    CfgHandle main = CfgOpen("Main");
    // The 7 stored in SetUp comes back after the restart, so it reached the file before the
    // shutdown finished.
    EXPECT_EQ(CfgQueryDw(main, "Number", &dw), 0);
    EXPECT_EQ(dw, 7);
}

TEST_F(CfgTest, OnlyTheLastPathComponentNamesTheFile)
{
    // The directory part is dropped: the file lands at the same FilePath() a bare "vantor.ini"
    // gives, which the second CfgInit reads.
    ASSERT_EQ(CfgInit("/usr/lib/vantor/vantor.ini"), 0);
    CfgSetDw(CfgOpen("Main"), "Seen", 1);
    ASSERT_EQ(CfgShutdown(), 0);
    EXPECT_TRUE(std::filesystem::exists(FilePath()));

    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    int32_t seen = 0;
    EXPECT_EQ(CfgQueryDw(CfgOpen("Main"), "Seen", &seen), 0);
    EXPECT_EQ(seen, 1);
}

TEST_F(CfgTest, PathsWithoutAFileNameAreRefused)
{
    // Each path lacks a final file name: empty, ending in a slash, or ending in "." or ".."; null
    // is refused as well.
    for (const char* path : { "", "/etc/", ".", "dir/..", static_cast<const char*>(nullptr) }) {
        SCOPED_TRACE(path ? path : "null");
        EXPECT_EQ(CfgInit(path), -1);
        // A refused CfgInit leaves no store, so opening a section fails too.
        EXPECT_EQ(CfgOpen("Main"), nullptr);
        EXPECT_NE(KeGetError(), 0);
    }
}

TEST_F(CfgTest, DirectoryFollowsXdgThenHomeAndIsPrivate)
{
    // A relative XDG_CONFIG_HOME is passed over in favour of HOME/.config; the guards restore both
    // variables in reverse order at the end.
    EnvGuard relativeXdg("XDG_CONFIG_HOME", "relative/dir");
    EnvGuard home("HOME", m_home.c_str());
    ASSERT_EQ(CfgInit("vantor.ini"), 0);
    ASSERT_EQ(CfgShutdown(), 0);
    std::string directory = m_home + "/.config/vantor";
    struct stat st;
    ASSERT_EQ(stat(directory.c_str(), &st), 0);
    // The created directory must allow its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // Nothing may be created under the relative XDG path in the working directory.
    EXPECT_FALSE(std::filesystem::exists("relative"));
}

} // namespace
