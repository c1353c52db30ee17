#include "fsmodule/FsMessages.h"

#include <memory>

#include "platform/Text.h"
#include "ui/VMsgBox.h"
#include "vantor/Res.h"

namespace {

// The error box: centred, 50 by 4, in the message box colours with a
// centred text, and no switching away from it.
constexpr VRec kErrorRect(-1, -1, 50, 4);
constexpr uint32_t kErrorFlags = 0x844;
// Questions sit below the progress window: centred across, on row 13.
constexpr VRec kQuestionRect(-1, 13, 68, 5);
constexpr uint32_t kQuestionFlags = 0x804;
constexpr uint32_t kQuestionButtons = 0x3C2;
// The frame leaves this many columns for a title: three on either side.
constexpr int kTitleColumns = kErrorRect.w - 6;
constexpr char kCut[] = "…";
constexpr int kUnknownError = 1100;

struct ErrorText {
    int code;
    int string;
};

constexpr ErrorText kErrorTexts[] = {
    { 0, 1101 }, { 1, 1102 }, { 2, 1103 }, { 3, 1104 }, { 4, 1105 }, { 5, 1106 },
    { 6, 1107 }, { 8, 1108 }, { 10, 1109 }, { 11, 1110 }, { 12, 1111 }, { 13, 1112 },
    { 15, 1113 }, { 16, 1114 }, { 17, 1115 }, { 18, 1116 }, { 19, 1117 }, { 21, 1118 },
    { 22, 1119 }, { 23, 1120 }, { 24, 1121 }, { 25, 1122 }, { 27, 1123 }, { 28, 1124 },
    { 29, 1125 }, { 30, 1126 }, { 31, 1127 }, { 32, 1128 }, { 50, 1129 }, { 80, 1130 },
    { 86, 1131 }, { 87, 1132 }, { 99, 1133 }, { 108, 1134 }, { 110, 1135 }, { 111, 1136 },
    { 112, 1137 }, { 120, 1138 }, { 123, 1139 }, { 144, 1140 }, { 145, 1141 }, { 154, 1142 },
    { 163, 1143 }, { 170, 1144 }, { 183, 1145 }, { 214, 1146 }, { 253, 1147 },
};

// The end of a path that fits the title, marked as cut when it was.
std::string FitTitle(std::string_view path)
{
    if (Text::Width(path) <= kTitleColumns)
        return std::string(path);
    Text::Fit end = Text::FitEnd(path, kTitleColumns - Text::Width(kCut));
    return kCut + std::string(path.substr(path.size() - end.bytes));
}

} // namespace

int FsErrorString(int code)
{
    for (const ErrorText& known : kErrorTexts) {
        if (known.code == code)
            return known.string;
    }
    return kUnknownError;
}

FsBox FsErrorBox(std::string_view path, int code, uint32_t buttons, uint32_t defaultButton)
{
    return FsBox { kErrorRect, FitTitle(path), FsLoadString(FsErrorString(code)), buttons,
        defaultButton, kErrorFlags };
}

FsBox FsQuestionBox(int text, uint32_t defaultButton)
{
    return FsBox { kQuestionRect, "", FsLoadString(text), kQuestionButtons, defaultButton,
        kQuestionFlags };
}

int FsShowBox(const FsBox& box)
{
    return VMessageBox(nullptr, box.rect, box.title.c_str(), box.text.c_str(), box.buttons,
        box.defaultButton, box.flags);
}

std::string FsLoadString(int id)
{
    std::unique_ptr<char, int (*)(char*)> text(ResLoadString(ResGetLanguage(), id), ResFreeString);
    return text ? std::string(text.get()) : std::string();
}
