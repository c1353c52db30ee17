#include "fsmodule/FsKeyBar.h"

#include "fsmodule/FsMessages.h"
#include "fsmodule/FsModuleState.h"
#include "res/ResText.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

namespace {

constexpr int kSets = 7;
// The language strings in the key bar's order of the sets.
constexpr std::array<StringId, kSets> kStrings = { kStrKeyBarPlain, kStrKeyBarShift, kStrKeyBarAlt,
    kStrKeyBarCtrl, kStrKeyBarAltShift, kStrKeyBarCtrlShift, kStrKeyBarCtrlAlt };

// On the heap, so that handing the sets on never moves the texts.
using LabelSets = std::array<std::string, kSets>;

// The sets handed out last, and those before them: a panel reads new sets
// before the key bar lets go of the old ones.
std::unique_ptr<LabelSets> g_current;
std::unique_ptr<LabelSets> g_previous;

std::unique_ptr<LabelSets> LoadSets()
{
    auto sets = std::make_unique<LabelSets>();
    for (int i = 0; i < kSets; ++i)
        (*sets)[i] = ResText(kStrings[i]);
    return sets;
}

} // namespace

int FsGetKeyBar(VInstance, const char* labels[7])
{
    if (labels == nullptr)
        return -1;
    if (FsModuleState::Get().Terminating()) {
        std::fill_n(labels, kSets, "");
        return -1;
    }
    std::unique_ptr<LabelSets> sets = LoadSets();
    // Unchanged texts keep their storage, so the pointers a key bar holds
    // stay what they were.
    if (g_current == nullptr || *sets != *g_current) {
        g_previous = std::move(g_current);
        g_current = std::move(sets);
    }
    for (int i = 0; i < kSets; ++i)
        labels[i] = (*g_current)[i].c_str();
    return 0;
}

void FsReleaseKeyBar()
{
    g_current.reset();
    g_previous.reset();
}
