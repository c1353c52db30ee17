// SizeCounter: the size calculation's window (dialog 114) and its worker,
// which counts the directories, files and bytes below a directory while the
// window shows how far it got. Cancel stops the worker between two entries.
//
// A local directory is walked with FsTreeWalk and symbolic links
// are never followed (a link counts as a file of no size); the process's
// current directory is not touched. A directory of another module is walked
// through the module's instance, entering each subdirectory and leaving it
// with "..".
#pragma once

#include "vantor/Plugin.h"
#include "vantor/VDlg.h"

#include <atomic>
#include <cstdint>
#include <string>

class SizeCounter {
public:
    SizeCounter() = default;
    ~SizeCounter();
    SizeCounter(const SizeCounter&) = delete;
    SizeCounter& operator=(const SizeCounter&) = delete;

    // The bytes below the local directory `path`, or -1 when cancelled.
    int64_t CountLocal(const std::string& path);
    // The bytes below directory `name` of the instance, or -1 when
    // cancelled; 0 when the module cannot enter it.
    int64_t CountInModule(const PluginRecord& module, VInstance instance, const std::string& name);
    // Whether any directory was counted (the window was shown).
    bool Counted() const { return m_dialog.IsInTree() != 0; }
    // Shows the totals until the user closes the window.
    void Pause();

    // What the worker found, over all the directories counted so far.
    struct Totals {
        int64_t directories = 0;
        int64_t files = 0;
        uint64_t bytes = 0;
    };
    const Totals& Found() const { return m_totals; }

private:
    struct ModuleWalk {
        const PluginRecord* module;
        VInstance instance;
    };

    // Runs `walk` on a worker while the window runs; -1 when cancelled.
    template<typename Walk> int64_t Run(const std::string& shown, Walk walk);
    void WalkLocal(const std::string& root);
    void WalkModule(const ModuleWalk& walk);
    // Whether the window is due for drawing again.
    bool Due();
    void Show(const std::string& directory, bool starting);
    void ShowTotals();
    bool Cancelled() const { return m_cancel.load(std::memory_order_relaxed); }

    VDlg m_dialog;
    std::atomic<bool> m_cancel { false };
    Totals m_totals;
    uint32_t m_lastShown = 0;
};
