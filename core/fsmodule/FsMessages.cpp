#include "fsmodule/FsMessages.h"

#include "platform/Text.h"
#include "res/ResText.h"
#include "vantor/VMsgBox.h"

#include <algorithm>
#include <iterator>

namespace {

// The error box: centred, 50 by 4, in the message box colours with a
// centred text, and no switching away from it.
constexpr VRec kErrorRect(-1, -1, 50, 4);
constexpr uint32_t kErrorFlags = 0x844;
// Questions sit below the progress window: centred across, on row 13.
constexpr VRec kQuestionRect(-1, 13, 68, 5);
constexpr uint32_t kQuestionFlags = 0x804;
constexpr uint32_t kQuestionButtons = 0x3C2;
// A notice is wider and taller than an error box: its text takes lines,
// one for what failed after a sentence or two of what it means. Its text
// starts at the left, as a text of sentences reads; centred in the run of
// all its cells, it would start mid-row and push its last line out.
constexpr VRec kNoticeRect(-1, -1, 60, 7);
constexpr uint32_t kNoticeFlags = 0x804;
// The frame leaves this many columns for a title: three on either side.
constexpr int kTitleColumns = kErrorRect.w - 6;

// The error codes that have a sentence of their own: the n-th (from 0)
// has string kStrErrorTexts + n.
constexpr int kExplainedErrors[] = { 0, 1, 2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 15, 16, 17, 18, 19, 21,
    22, 23, 24, 25, 27, 28, 29, 30, 31, 32, 50, 80, 86, 87, 99, 108, 110, 111, 112, 120, 123, 144,
    145, 154, 163, 170, 183, 214, 253 };

} // namespace

std::string FsFitPath(std::string_view path, int columns)
{
    static constexpr char kCut[] = "…";
    if (Text::Width(path) <= columns)
        return std::string(path);
    Text::Fit end = Text::FitEnd(path, std::max(columns - Text::Width(kCut), 0));
    return kCut + std::string(path.substr(path.size() - end.bytes));
}

StringId FsErrorString(int code)
{
    const int* end = std::end(kExplainedErrors);
    const int* found = std::find(std::begin(kExplainedErrors), end, code);
    return found != end ? StringId(kStrErrorTexts + static_cast<int>(found - kExplainedErrors))
                        : kStrUnknownError;
}

FsBox FsErrorBox(std::string_view path, int code, uint32_t buttons, uint32_t defaultButton)
{
    return FsBox { kErrorRect, FsFitPath(path, kTitleColumns), ResText(FsErrorString(code)),
        buttons, defaultButton, kErrorFlags };
}

FsBox FsNoticeBox(std::string_view path, std::string text, uint32_t buttons, uint32_t defaultButton)
{
    return FsBox { kNoticeRect, FsFitPath(path, kNoticeRect.w - 6), std::move(text), buttons,
        defaultButton, kNoticeFlags };
}

FsBox FsQuestionBox(std::string_view path, StringId text, uint32_t defaultButton)
{
    return FsBox { kQuestionRect, FsFitPath(path, kQuestionRect.w - 6), ResText(text),
        kQuestionButtons, defaultButton, kQuestionFlags };
}

int FsShowBox(const FsBox& box)
{
    return VMessageBox(nullptr, box.rect, box.title.c_str(), box.text.c_str(), box.buttons,
        box.defaultButton, box.flags);
}
