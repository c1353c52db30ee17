// Module 0's screen saver, stepped on a recording console: the streams, the
// blank columns, the trap screen and its pause, odd screen sizes, and the
// saver running in the event loop through the desktop's hook.
#include "fsmodule/FsModule.h"
#include "fsmodule/FsSaver.h"
#include "host/Plugins.h"
#include "kit/TempDir.h"
#include "ui/Desktop.h"
#include "ui/UiTestKit.h"

#include <gtest/gtest.h>
#include <set>

namespace {

using uitest::RecordingConsole;
using namespace std::chrono_literals;

int Middle() { return 16383; }

// A fixed sequence, so a failure repeats.
int Sequence()
{
    static uint32_t state = 1;
    state = state * 1103515245 + 12345;
    return static_cast<int>((state >> 16) & 0x7FFF);
}

const std::u32string kStreamChars = U"   01236g''7X89#$@";

// Steps the saver as the event loop would, 50 ms apart.
class Stepper {
public:
    explicit Stepper(FsSaver& saver)
        : m_saver(saver)
    { }
    void Step(int times = 1)
    {
        for (int i = 0; i < times; ++i) {
            m_now += 50ms;
            m_saver.Step(m_now);
        }
    }
    void Wait(FsSaver::Clock::duration pause) { m_now += pause; }

private:
    FsSaver& m_saver;
    FsSaver::Clock::time_point m_now;
};

// Every write stays on the screen.
void ExpectWritesInside(const RecordingConsole& console, int width, int height)
{
    for (const uitest::WriteCall& call : console.writes) {
        EXPECT_GE(call.x, 0);
        EXPECT_LT(call.y, height);
        EXPECT_LE(call.x + call.count, width) << "a write runs past its row";
    }
}

TEST(FsSaverTest, TheFirstStepDrawsEverythingLaterStepsOnlyChanges)
{
    RecordingConsole console(40, 20);
    FsSaver saver(Sequence);
    Stepper stepper(saver);
    saver.Load();
    EXPECT_EQ(console.cursorSize, 0) << "the cursor is hidden";
    stepper.Step();
    EXPECT_EQ(console.CellsWritten(), 800);
    EXPECT_EQ(console.flushes, 1);
    console.ClearLog();
    stepper.Step();
    EXPECT_GT(console.CellsWritten(), 0);
    EXPECT_LT(console.CellsWritten(), 400);
    EXPECT_EQ(console.flushes, 1);
    ExpectWritesInside(console, 40, 20);
}

// One stream (a screen three columns wide): a white head with grey above,
// bright green two above and one below, on green, one row further each step.
TEST(FsSaverTest, AStreamFallsWithAWhiteHead)
{
    RecordingConsole console(3, 16);
    FsSaver saver(Middle);
    Stepper stepper(saver);
    saver.Load();
    int lastRow = -1;
    for (int step = 0; step < 5; ++step) {
        stepper.Step();
        std::vector<std::pair<int, int>> heads;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 3; ++x) {
                if (console.At(x, y).attr == 0x0F)
                    heads.emplace_back(x, y);
            }
        }
        ASSERT_EQ(heads.size(), 1u) << console.Attrs();
        auto [x, y] = heads[0];
        std::string expected;
        for (int row = 0; row < 16; ++row) {
            for (int column = 0; column < 3; ++column) {
                if (column > 0)
                    expected += ' ';
                int attr = 0x02;
                if (column == x && row == y - 2)
                    attr = 0x0A;
                if (column == x && row == y - 1)
                    attr = 0x07;
                if (column == x && row == y)
                    attr = 0x0F;
                if (column == x && row == y + 1)
                    attr = 0x0A;
                expected += "0123456789abcdef"[attr >> 4];
                expected += "0123456789abcdef"[attr & 15];
            }
            expected += '\n';
        }
        EXPECT_EQ(console.Attrs(), expected);
        if (lastRow >= 0) {
            EXPECT_EQ(y, lastRow + 1);
        }
        lastRow = y;
    }
}

// Above the head the column falls by a row each step, and the top row gets
// a character of the streams' set.
TEST(FsSaverTest, TheColumnAboveTheHeadFalls)
{
    RecordingConsole console(3, 30);
    FsSaver saver(Sequence);
    Stepper stepper(saver);
    saver.Load();
    auto column = [&](int x) {
        std::u32string text;
        for (int y = 0; y < 30; ++y)
            text += console.At(x, y).ch;
        return text;
    };
    auto headRow = [&](int x) {
        for (int y = 0; y < 30; ++y) {
            if (console.At(x, y).attr == 0x0F)
                return y;
        }
        return -1;
    };
    stepper.Step();
    int x = 0;
    while (headRow(x) < 0)
        ++x;
    for (int step = 0; step < 8; ++step) {
        std::u32string before = column(x);
        stepper.Step();
        std::u32string after = column(x);
        int head = headRow(x);
        ASSERT_GT(head, 1);
        EXPECT_EQ(after.substr(1, head - 1), before.substr(0, head - 1));
        EXPECT_NE(kStreamChars.find(after[0]), std::u32string::npos);
        EXPECT_NE(kStreamChars.find(after[head]), std::u32string::npos);
    }
}

// Pairs of blank columns every `gap` columns, the gap one wider every 101
// steps, from 4 to 20 and round again, kept from one run to the next.
TEST(FsSaverTest, BlankColumnsWidenStepByStep)
{
    RecordingConsole console(20, 6);
    FsSaver saver(Sequence);
    Stepper stepper(saver);
    saver.Load();
    stepper.Step(20);
    const std::set<int> blank = { 4, 5, 8, 9, 12, 13, 16, 17 };
    for (int y = 0; y < 6; ++y) {
        for (int x : blank)
            EXPECT_EQ(console.At(x, y).ch, U' ') << x << "," << y;
    }
    stepper.Step(80);
    EXPECT_EQ(saver.Gap(), 4);
    stepper.Step();
    EXPECT_EQ(saver.Gap(), 5);
    saver.Unload();
    saver.Load();
    EXPECT_EQ(saver.Gap(), 5) << "the next run goes on with it";
    for (int i = 0; i < 16 * 101; ++i) {
        stepper.Wait(FsSaver::kTrapTime);
        stepper.Step();
    }
    EXPECT_EQ(saver.Gap(), 4) << "after 20 comes 4";
}

// The trap screen after 1000 steps; it stands for 15 seconds, then the
// streams go on.
TEST(FsSaverTest, TheTrapScreenStandsForAWhile)
{
    RecordingConsole console(80, 25);
    FsSaver saver(Sequence);
    Stepper stepper(saver);
    saver.Load();
    stepper.Step(FsSaver::kTrapStep);
    std::string text = console.Text();
    auto row = [&](int y) { return text.substr(y * 81, 80); };
    auto line = [](std::string text) { return text.append(80 - text.size(), ' '); };
    EXPECT_EQ(row(0), line("Exception in module:  OS2KRNL"));
    EXPECT_EQ(row(10), line(""));
    EXPECT_EQ(row(19), line("and contact your service representative."));
    EXPECT_EQ(console.Attrs().find_first_not_of("07 \n"), std::string::npos);
    console.ClearLog();
    stepper.Wait(14s);
    stepper.Step();
    EXPECT_EQ(console.writes.size(), 0u) << "nothing moves while it stands";
    stepper.Wait(1s);
    stepper.Step();
    EXPECT_NE(console.Attrs().find("0f"), std::string::npos) << "the streams are back";
}

TEST(FsSaverTest, OddScreenSizesStayInside)
{
    const std::pair<int, int> sizes[]
        = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 3, 3 }, { 3, 4 }, { 80, 3 }, { 5, 11 }, { 20, 5 } };
    for (auto [width, height] : sizes) {
        RecordingConsole console(width, height);
        FsSaver saver(Sequence);
        Stepper stepper(saver);
        saver.Load();
        for (int i = 0; i < 1100; ++i) {
            stepper.Wait(FsSaver::kTrapTime);
            stepper.Step();
            if (i + 1 == FsSaver::kTrapStep && width == 20) {
                EXPECT_EQ(console.Text(),
                    "Exception in module:\nTrap 000d       ERRC\n"
                    "EAX=01400d90  EBX=0d\nESI=10b4b6bb  EDI=00\n"
                    "CS:EIP=0d78:000019ad\n")
                    << "the trap lines are cut at the screen's edge";
            }
        }
        ExpectWritesInside(console, width, height);
        saver.Unload();
    }
}

TEST(FsSaverTest, AResizedTerminalGetsAWholeNewPicture)
{
    RecordingConsole console(40, 20);
    FsSaver saver(Sequence);
    Stepper stepper(saver);
    saver.Load();
    stepper.Step(3);
    console.ResizeTo(60, 30);
    console.ClearLog();
    stepper.Step();
    EXPECT_EQ(console.CellsWritten(), 1800);
    ExpectWritesInside(console, 60, 30);
}

// Module 0 is the first module with a saver: the desktop finds it through
// the hook, runs it while nothing is typed, and a key brings the windows
// back.
TEST(FsSaverTest, TheDesktopRunsModuleZerosSaver)
{
    testkit::TempDir plugins("saver-test");
    FsModuleRegister();
    ASSERT_EQ(PluginsLoad(plugins.Path().c_str(), 1), 0);
    FsModuleInstallHooks();
    ScreenSaverEntries found = desktop::Hooks().findSaver();
    EXPECT_EQ(found.step, FsModuleRecord()->VSaverStep);
    EXPECT_EQ(found.load, FsModuleRecord()->VSaverLoad);
    EXPECT_EQ(found.unload, FsModuleRecord()->VSaverUnload);

    // Switched on, as a user does; it is off by default.
    desktop::Settings().saverActive = 1;
    RecordingConsole console(20, 10);
    console.idleLeft = 1 << 30;
    uitest::TestWindow window(nullptr, U'w');
    uitest::TestWindow other(nullptr, U'o');
    bool sawStreams = false;
    int idle = 0;
    console.onWait = [&] {
        if (++idle == 1)
            VScreenSaver();
        if (!sawStreams && console.Attrs().find("0f") != std::string::npos) {
            sawStreams = true;
            console.Key(uitest::KeyValue('x', 0, 'x'));
        } else if (sawStreams || idle > 100000) {
            VDesktop::Quit(1);
        }
    };
    uitest::RunLoop([&] {
        window.Create("", VRec(0, 0, 20, 10), nullptr, VWnd::kVisible, 0);
        other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
    });
    EXPECT_TRUE(sawStreams);
    std::string windows;
    for (int y = 0; y < 10; ++y)
        windows += std::string(20, 'w') + "\n";
    EXPECT_EQ(console.Text(), windows);
    desktop::Hooks().findSaver = nullptr;
    PluginsFree();
}

} // namespace
