#include "ui/OverwriteMode.h"

#include <atomic>

namespace {

// Read while painting, which workers may do too.
std::atomic<bool> g_overwrite { false };

} // namespace

bool OverwriteMode() { return g_overwrite.load(); }

void SetOverwriteMode(bool overwrite) { g_overwrite.store(overwrite); }

bool ToggleOverwriteMode()
{
    bool was = g_overwrite.load();
    while (!g_overwrite.compare_exchange_weak(was, !was)) { }
    return !was;
}
