// The window of a job that runs on a worker thread: a progress dialog that
// the user-interface thread runs modally, and the questions the worker asks
// while it runs.
//
// A question of the worker is shown by the user-interface thread, from the
// dialog's idle turn, while the worker waits for the answer: every window
// is made and destroyed on the thread that runs the event loop, which may
// still be looking at a window in the same pass. When the dialog's modal
// loop has ended (the worker closed it, or the user cancelled), the job is
// abandoned: a waiting question is answered with Cancel and no new one is
// shown, so the worker never waits for a loop that nobody runs any more.
#pragma once

#include "fsmodule/FsMessages.h"
#include "res/ResIds.h"
#include "vantor/VDlg.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string_view>

class FsJobWindow {
public:
    // The progress dialog. A job that needs more of its window (commands of
    // its own, more controls) gives the job window a dialog derived from it.
    class Dialog : public VDlg {
    public:
        int OnIdle() override;

    private:
        friend class FsJobWindow;
        FsJobWindow* m_owner = nullptr;
    };

    FsJobWindow();
    explicit FsJobWindow(std::unique_ptr<Dialog> dialog);
    ~FsJobWindow();
    FsJobWindow(const FsJobWindow&) = delete;
    FsJobWindow& operator=(const FsJobWindow&) = delete;

    // Builds the progress dialog from the language's dialog `number`; false
    // when there is none (the job then runs without a window).
    bool Create(DialogId number);
    // Runs the dialog until the worker closes it or the user ends it.
    int RunModal();
    // Answers a waiting question with Cancel and refuses new ones.
    void Abandon();
    // Closes the dialog: the worker is done.
    void Close();

    // Shows `path` in control `id`, at most every few milliseconds unless
    // `now`; a long path keeps its end.
    void ShowPath(uint32_t id, std::string_view path, bool now);
    // The answer to a box (from any thread); Cancel's bit once the job was
    // abandoned.
    int Ask(const FsBox& box);

private:
    void ServeQuestion();

    std::unique_ptr<Dialog> m_dialog;
    bool m_created = false;
    uint32_t m_lastShown = 0;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    const FsBox* m_question = nullptr;
    bool m_serving = false;
    bool m_hasAnswer = false;
    int m_answer = 0;
    bool m_abandoned = false;
};
