// The messages module 0 shows: the error box for the calling thread's error
// code, and the questions its jobs ask.
#pragma once

#include "res/ResIds.h"
#include "vantor/VRec.h"

#include <cstdint>
#include <string>
#include <string_view>

// Everything a message box needs; shown by FsShowBox or by a job's window.
struct FsBox {
    VRec rect;
    std::string title;
    std::string text;
    uint32_t buttons = 0;
    uint32_t defaultButton = 0;
    uint32_t flags = 0;
};

// Button sets of the error box.
inline constexpr uint32_t kRetryCancel = 0x0006;
inline constexpr uint32_t kRetryCancelSkip = 0x1006;

// The path, or as much of its end as fits `columns` after a mark that
// shows it was cut.
std::string FsFitPath(std::string_view path, int columns);
// The language string that says what error `code` means.
StringId FsErrorString(int code);
// The error box for error `code`, titled with `path` (its end, when it is
// too long for the frame).
FsBox FsErrorBox(std::string_view path, int code, uint32_t buttons, uint32_t defaultButton);
// A box that tells more of `path` than an error: a text of several lines,
// the path as its title.
FsBox FsNoticeBox(
    std::string_view path, std::string text, uint32_t buttons, uint32_t defaultButton);
// A question of a job about `path`, its title: language string `text`, Yes,
// No, All, Skip all and Cancel.
FsBox FsQuestionBox(std::string_view path, StringId text, uint32_t defaultButton);
// Shows the box and waits for the answer (from any thread): the button's
// bit, 2 for Esc, -1 when the box went away unanswered.
int FsShowBox(const FsBox& box);
