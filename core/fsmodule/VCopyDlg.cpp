/*
 * Progress window for a copy or a move. SetFile and SetReading only store values and mark them
 * changed. Refresh writes whatever changed into the dialog's items, at most once every
 * kDrawEveryMs unless asked to draw now, so a fast copy can call it freely. Command 1 hides the
 * window and command 2 sets m_cancel.
 */
#include "fsmodule/VCopyDlg.h"

#include "fsmodule/FsMessages.h"
#include "platform/KernelCore.h"
#include "ui/VProgressBar.h"
#include "vantor/Kernel.h"
#include "vantor/Util.h"

namespace {

constexpr int kBackground = 1;
constexpr int kCancel = 2;

constexpr uint32_t kTargetItem = 203;
constexpr uint32_t kSourceItem = 1090;
constexpr uint32_t kFileBar = 1091;
constexpr uint32_t kTotalBar = 1092;
constexpr uint32_t kSpeedItem = 1088;
constexpr uint32_t kTimeLeftItem = 1089;

constexpr int kSpeedWidth = 10;
constexpr int kSpeedFlags = kNumberSeparators | kNumberRightAlign;
// Faster than anyone reads, slow enough to cost nothing.
constexpr uint32_t kDrawEveryMs = 50;

// FormatNumber fills at most kSpeedWidth characters with separators and right alignment. A
// negative length is treated as empty text.
std::string SpeedText(uint64_t speed)
{
    char text[kSpeedWidth];
    int length = FormatNumber(text, kSpeedWidth, speed, kSpeedFlags);
    return std::string(text, static_cast<size_t>(std::max(length, 0)));
}

} // namespace

int VCopyDlg::OnCommand(int code)
{
    switch (code) {
    case kBackground:
        // Hiding is recorded, and Hidden() reports it.
        m_hidden = true;
        Show(0);
        return 0;
    case kCancel: m_cancel = true; return 0;
    default: return VDlg::OnCommand(code);
    }
}

void VCopyDlg::SetFile(const std::string& source, const std::string& target)
{
    m_source = source;
    m_target = target;
    m_fileChanged = true;
    // A new file starts its bar at 0 until the next reading arrives.
    m_reading.filePercent = 0;
    m_readingChanged = true;
}

void VCopyDlg::SetReading(const FsCopyReading& reading, bool withTotal)
{
    m_reading = reading;
    m_withTotal = withTotal;
    m_readingChanged = true;
}

void VCopyDlg::Refresh(bool now)
{
    uint32_t ticks = KeGetTicks();
    // The unsigned subtraction survives a wrap of the tick counter. From 0xFFFFFFF0 to 0x10 is 32
    // ms, so nothing is drawn. A window that is not in the tree is never drawn.
    if (!IsInTree() || (!now && ticks - m_lastDrawn < kDrawEveryMs))
        return;
    m_lastDrawn = ticks;
    if (m_fileChanged) {
        SetItem(kSourceItem, m_source);
        SetItem(kTargetItem, m_target);
        m_fileChanged = false;
    }
    if (m_readingChanged) {
        SetBar(kFileBar, m_reading.filePercent);
        // Until bytes have moved there is no speed to tell, nor a time left.
        bool moved = m_reading.moved;
        SetItem(kSpeedItem, moved ? SpeedText(m_reading.speed) : std::string());
        // Without a total, the total bar is set to 0.
        SetBar(kTotalBar, m_withTotal ? m_reading.totalPercent : 0);
        SetItem(kTimeLeftItem, m_withTotal && moved ? m_reading.TimeLeft() : std::string());
        m_readingChanged = false;
    }
}

void VCopyDlg::SetItem(uint32_t id, const std::string& text)
{
    VWnd* item = GetDlgItem(id);
    if (item != nullptr)
        item->SetText(FsFitPath(text, item->Width()).c_str());
}

void VCopyDlg::SetBar(uint32_t id, int percent)
{
    auto* bar = dynamic_cast<VProgressBar*>(GetDlgItem(id));
    // The bar is set only when its percentage differs, so an unchanged bar is not redrawn.
    if (bar != nullptr && bar->GetPos() != percent)
        bar->SetPos(percent);
}
