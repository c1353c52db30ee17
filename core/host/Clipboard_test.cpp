/*
 * Tests the process-wide clipboard functions. They cover the state before any text is put, checked
 * in a fresh process because other tests fill the buffer, and what ClipBrdGet copies and returns
 * for each buffer size. They also cover text cut at a NUL, rejected arguments that keep the text,
 * whole texts under concurrent use, and the text sent to a terminal through a pseudo-terminal in a
 * forked child.
 */
#include "kit/Pty.h"
#include "platform/ConsoleCore.h"
#include "platform/KeError.h"
#include "vantor/Console.h"
#include "vantor/Util.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// Fills each buffer beforehand, so any byte that ClipBrdGet writes past what it should is seen.
constexpr char kSentinel = '#';

TEST(ClipboardTest, HoldsNoTextAtFirst)
{
    // A fresh process: the death-test child runs only this test.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process starts with the text still unset, and ClipBrdGet answers -1 only in that
    // state.
    EXPECT_EXIT(
        {
            char buffer[4];
            std::exit(ClipBrdGet(buffer, sizeof buffer) == -1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ClipboardTest, GetReturnsTheLengthWithItsNul)
{
    ASSERT_EQ(ClipBrdPut("hello", 5), 0);
    EXPECT_EQ(KeGetError(), 0);
    // The return is 6 in every case: "hello" and its NUL. Sizes 3 and 5 get a cut copy without the
    // NUL, and sizes 6 and 20 get the NUL too.
    struct {
        int size;
        std::string copied; // then the sentinel bytes stay
    } cases[] = { { 0, "" }, { 3, "hel" }, { 5, "hello" }, { 6, std::string("hello\0", 6) },
        { 20, std::string("hello\0", 6) } };
    for (const auto& c : cases) {
        std::string buffer(24, kSentinel);
        EXPECT_EQ(ClipBrdGet(buffer.data(), c.size), 6) << c.size;
        EXPECT_EQ(buffer, c.copied + std::string(24 - c.copied.size(), kSentinel)) << c.size;
    }
    // A null buffer with size 0 only asks for the length.
    EXPECT_EQ(ClipBrdGet(nullptr, 0), 6);
}

TEST(ClipboardTest, TextEndsAtItsFirstNul)
{
    // Five bytes are put, but the text stops at the NUL, so "ab" is kept and 3 is returned.
    ASSERT_EQ(ClipBrdPut("ab\0cd", 5), 0);
    char buffer[8];
    EXPECT_EQ(ClipBrdGet(buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "ab");
    // An empty put differs from no text at all: ClipBrdGet returns 1, the lone NUL, not -1.
    ASSERT_EQ(ClipBrdPut(nullptr, 0), 0);
    EXPECT_EQ(ClipBrdGet(buffer, sizeof buffer), 1);
    EXPECT_EQ(buffer[0], '\0');
}

TEST(ClipboardTest, BadArgumentsKeepTheText)
{
    ASSERT_EQ(ClipBrdPut("kept", 4), 0);
    EXPECT_EQ(ClipBrdPut(nullptr, 3), -1);
    EXPECT_EQ(KeGetError(), KeErr::InvalidParameter);
    EXPECT_EQ(ClipBrdPut("x", -1), -1);
    // Bad arguments to ClipBrdGet return 0, not -1, and leave the stored text alone.
    EXPECT_EQ(ClipBrdGet(nullptr, 5), 0);
    EXPECT_EQ(ClipBrdGet(nullptr, -1), 0);
    char buffer[8];
    EXPECT_EQ(ClipBrdGet(buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "kept");
}

TEST(ClipboardTest, ThreadsSeeWholeTexts)
{
    const std::vector<std::string> texts = { std::string(100, 'a'), std::string(3000, 'b'), "c" };
    std::vector<std::thread> threads;
    threads.reserve(texts.size());
    std::atomic<int> torn { 0 };
    for (const std::string& text : texts) {
        // A thread may read back another thread's text, but never a mix of two. The 4000-byte
        // buffer holds the longest text with its NUL, so no copy is cut.
        threads.emplace_back([&texts, &torn, text] {
            std::vector<char> buffer(4000);
            for (int i = 0; i < 2000; ++i) {
                ClipBrdPut(text.data(), static_cast<int>(text.size()));
                int length = ClipBrdGet(buffer.data(), static_cast<int>(buffer.size()));
                // The returned length counts the NUL, so one byte is dropped.
                std::string got(buffer.data(), static_cast<size_t>(std::max(length - 1, 0)));
                if (std::find(texts.begin(), texts.end(), got) == texts.end())
                    ++torn;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(torn, 0);
}

TEST(ClipboardTest, SentToTheTerminalWhileTheConsoleIsTaken)
{
    testkit::Pty pty(80, 25);
    ASSERT_TRUE(pty.Ok());
    int master = pty.Master();
    pid_t pid = fork();
    // The child takes the console on the pseudo-terminal and exits with 0 only if ConInit,
    // ClipBrdPut and ConDone all succeed.
    if (pid == 0) {
        pty.AttachChild(testkit::PtyStreams::InputOutput);
        setenv("TERM", "xterm-256color", 1);
        bool ok = ConInit(nullptr, nullptr) == 0 && ClipBrdPut("hi", 2) == 0 && ConDone() == 0;
        _exit(ok ? 0 : 1);
    }
    std::string out;
    int status = -1;
    bool running = true;
    // The parent drains the master side while the child runs, up to 500 polls of 10 ms. After the
    // child exits it drains once more without waiting, so the child's last output is not lost.
    for (int i = 0; i < 500 && running; ++i) {
        running = waitpid(pid, &status, WNOHANG) == 0;
        pollfd fd = { master, POLLIN, 0 };
        char buffer[4096];
        ssize_t n = 1;
        while (n > 0 && poll(&fd, 1, running ? 10 : 0) > 0) {
            n = read(master, buffer, sizeof buffer);
            out.append(buffer, static_cast<size_t>(std::max<ssize_t>(n, 0)));
        }
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The output must contain the OSC 52 sequence for clipboard "c", with the put text in base64
    // and BEL at the end.
    EXPECT_NE(out.find("\x1b]52;c;aGk=\x07"), std::string::npos);
}

} // namespace
