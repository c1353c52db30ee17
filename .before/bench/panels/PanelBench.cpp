// A file panel over a directory of 100,000 entries, through module 0: the
// time from opening the directory to the first complete picture, the part
// of it that is the panel's own (building the view again and painting),
// the time of a cursor move (one key and one repaint), the heap the panel
// holds for the listing and its view, and `ls -l` on the same directory in
// the same run for comparison (it reads every entry's attributes as the
// panel does).
#include "BenchDirectory.h"
#include "panels/VFilePanel.h"
#include "ui/UiTestKit.h"
#include "vantor/Plugin.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

constexpr int kEntries = 100'000;
constexpr int kDirectories = 1'000;
constexpr int kWidth = 80;
constexpr int kHeight = 50;

// The directory, made once for every benchmark and removed at exit.
const BigDirectory& Directory()
{
    static BigDirectory directory("vantor-panel-bench", kEntries, kDirectories);
    return directory;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// A panel in view mode 0 (every field a local listing has) showing the
// big directory; the first picture is complete when this returns.
void OpenBigDirectory(VFilePanel& panel)
{
    panel.Create("", VRec(0, 0, kWidth, kHeight), nullptr, VWnd::kVisible, 0);
    panel.OpenModule(0, 0, 0);
    panel.SetViewMode(0);
    panel.ChangeDir(Directory().Path().c_str(), 0);
    panel.Redraw();
}

void FirstPicture(benchmark::State& state)
{
    Directory();
    size_t held = 0;
    int rows = 0;
    for (auto _ : state) {
        size_t before = HeapInUse();
        VFilePanel panel;
        OpenBigDirectory(panel);
        held = HeapInUse() - before;
        rows = panel.RowCount();
        state.PauseTiming();
        panel.Destroy();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["held_bytes"] = static_cast<double>(held);
    state.counters["bytes_per_entry"] = static_cast<double>(held) / kEntries;
}
BENCHMARK(FirstPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// The panel's own share of the first picture: filtering, sorting and
// laying out the listing it already holds, then painting.
void RebuildView(benchmark::State& state)
{
    VFilePanel panel;
    OpenBigDirectory(panel);
    for (auto _ : state) {
        panel.BuildView();
        panel.Redraw();
    }
    panel.Destroy();
}
BENCHMARK(RebuildView)->Unit(benchmark::kMillisecond)->UseRealTime();

// Down, and Home when the end is reached, each repainting the screen.
void CursorMove(benchmark::State& state)
{
    VFilePanel panel;
    OpenBigDirectory(panel);
    KeyEvent down { KeyEvent::kDown | (uint32_t { Key::Down } << 16), 0 };
    KeyEvent home { KeyEvent::kDown | (uint32_t { Key::Home } << 16), 0 };
    for (auto _ : state)
        panel.OnKey(panel.GetCurPos() + 1 < panel.RowCount() ? down : home);
    panel.Destroy();
}
BENCHMARK(CursorMove)->Unit(benchmark::kMicrosecond)->UseRealTime();

void LsL(benchmark::State& state)
{
    // Made before the timing starts.
    const std::string& path = Directory().Path();
    for (auto _ : state) {
        if (!RunLs("-l", path)) {
            state.SkipWithError("ls did not run");
            break;
        }
    }
}
BENCHMARK(LsL)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// The panels draw on a desktop over a terminal held in memory, with
// module 0 loaded.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (PluginsLoad("/nonexistent", 1) != 0)
        return 1;
    uitest::RecordingConsole console(kWidth, kHeight);
    uitest::RunDesktop([] { benchmark::RunSpecifiedBenchmarks(); });
    PluginsFree();
    benchmark::Shutdown();
    return 0;
}
