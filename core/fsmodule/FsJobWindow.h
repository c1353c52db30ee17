// The window of a job that runs on a worker thread: a progress dialog that
// the user-interface thread runs modally, and the questions the worker asks
// while it runs.
//
// The worker shows the path it works on and asks through this object; the
// user-interface thread runs the dialog until the worker closes it or the
// user cancels, then abandons the job: a question still open ends as if
// Cancel was pressed and no new one is shown, so the worker never waits
// for a loop that nobody runs any more.
#pragma once

#include <cstdint>
#include <mutex>
#include <string_view>

#include "fsmodule/FsMessages.h"
#include "ui/VDlg.h"

class VMsgBox;

class FsJobWindow {
public:
    FsJobWindow();
    ~FsJobWindow();
    FsJobWindow(const FsJobWindow&) = delete;
    FsJobWindow& operator=(const FsJobWindow&) = delete;

    // Builds the progress dialog from the language's dialog `number`; false
    // when there is none (the job then runs without a window).
    bool Create(int number);
    // Runs the dialog until the worker closes it or the user ends it.
    int RunModal();
    // Ends any open question with Cancel and refuses new ones.
    void Abandon();
    // Closes the dialog: the worker is done.
    void Close();

    // Shows `path` in control `id`, at most every few milliseconds unless
    // `now`; a long path keeps its end.
    void ShowPath(uint32_t id, std::string_view path, bool now);
    // The answer to a box; Cancel's bit once the job was abandoned.
    int Ask(const FsBox& box);

private:
    VDlg m_dialog;
    bool m_created = false;
    uint32_t m_lastShown = 0;
    std::mutex m_mutex;
    VMsgBox* m_question = nullptr;
    bool m_abandoned = false;
};
