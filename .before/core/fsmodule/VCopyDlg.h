// The progress window of a copy or move job: the file being copied and
// where to, a bar for the file and one for the whole job, the speed and
// the time left.
//
// Its first button sends the job to the background: the window hides and
// the job goes on while the user works elsewhere. The second cancels the
// job; the window stays until the job has stopped.
//
// The worker hands the window what to show as it goes; the window draws it
// at most every few milliseconds, so that a tree of small files is not
// slowed down by drawing.
#pragma once

#include "fsmodule/FsCopyMeter.h"
#include "fsmodule/FsJobWindow.h"

#include <atomic>
#include <string>

class VCopyDlg : public FsJobWindow::Dialog {
public:
    static constexpr int kCopyDialog = 116;
    static constexpr int kMoveDialog = 118;

    explicit VCopyDlg(std::atomic<bool>& cancel)
        : m_cancel(cancel)
    { }

    int OnCommand(int code) override;
    bool Hidden() const { return m_hidden; }

    // From the worker: the file that the job begins with now.
    void SetFile(const std::string& source, const std::string& target);
    // From the worker: how far the job is; without a total, only the file's
    // bar and the speed.
    void SetReading(const FsCopyReading& reading, bool withTotal);
    // Draws what changed, unless it was drawn very recently and not `now`.
    void Refresh(bool now);

private:
    void SetItem(uint32_t id, const std::string& text);
    void SetBar(uint32_t id, int percent);

    std::atomic<bool>& m_cancel;
    std::atomic<bool> m_hidden { false };
    // Only the worker touches the rest.
    std::string m_source;
    std::string m_target;
    bool m_fileChanged = false;
    FsCopyReading m_reading;
    bool m_withTotal = false;
    bool m_readingChanged = false;
    uint32_t m_lastDrawn = 0;
};
