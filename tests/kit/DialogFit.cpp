/*
 * Finds where a dialog description will not draw as laid out, and returns one readable line per
 * problem. DialogFitProblems checks the centred title against the frame. Then, for each control,
 * it checks that the control lies inside the frame, covers no control listed before it, and has
 * text that fits the way its class draws it. TextProblem picks the rule by class name.
 * CaptionWidth, Widest and WrappedRows all measure through DisplayWidth, which counts the screen
 * columns of UTF-8 text with utf8proc.
 */
#include "kit/DialogFit.h"

#include <algorithm>
#include <strings.h>
#include <utf8proc.h>

namespace testkit {

namespace {

// Where a check box's caption starts: after "[x] ".
constexpr int kCheckCaption = 4;

std::string_view Text(const char* text) { return text != nullptr ? text : ""; }

// A caption draws without its first "~", which marks the hot key.
int CaptionWidth(std::string_view text)
{
    // Only the first "~" is dropped, so "~OK" is 3 columns as written and 2 as drawn.
    size_t tilde = text.find('~');
    return DisplayWidth(text) - (tilde != std::string_view::npos ? 1 : 0);
}

// A label that counts something ("%d {item|items}") at its widest: a
// number of ten digits and the longest word of each choice.
std::string Widest(std::string_view text)
{
    std::string out;
    for (size_t at = 0; at < text.size(); ++at) {
        size_t close = text.find('}', at);
        // "%d" becomes ten digits and its "d" is skipped, so "%d {item|items}" widens to
        // "4294967295 items".
        if (text.substr(at, 2) == "%d") {
            out += "4294967295";
            ++at;
        } else if (text[at] == '{' && close != std::string_view::npos) {
            std::string_view longest;
            // Each choice runs up to the next "|" or the "}". A strictly wider choice replaces the
            // one held, so among equal widths the first stays. Afterwards `at` sits on the "}" and
            // the loop steps past it; a "{" with no later "}" is copied as it is.
            for (size_t start = at + 1; start <= close;) {
                size_t bar = std::min(text.find('|', start), close);
                std::string_view form = text.substr(start, bar - start);
                if (DisplayWidth(form) > DisplayWidth(longest))
                    longest = form;
                start = bar + 1;
            }
            out += longest;
            at = close;
        } else {
            out += text[at];
        }
    }
    return out;
}

// The rows a label needs when its words are wrapped into `width` columns;
// "\n" starts a new row, a word longer than a row is cut.
int WrappedRows(std::string_view text, int width)
{
    int rows = 0;
    // The test is start <= size, so a text ending in "\n" still counts a final empty row.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find('\n', start);
        std::string_view line
            = text.substr(start, end == std::string_view::npos ? end : end - start);
        // -1 means the row holds nothing yet, so the first word on a row pays no leading space.
        int used = -1;
        ++rows;
        for (size_t at = 0; at <= line.size();) {
            size_t blank = line.find(' ', at);
            int word = DisplayWidth(
                line.substr(at, blank == std::string_view::npos ? blank : blank - at));
            // For "ab cd" in 4 columns, "ab" uses 2 and "cd" would need 2+1+2=5, so it starts row
            // 2.
            if (used >= 0 && used + 1 + word > width) {
                ++rows;
                used = -1;
            }
            used = (used < 0 ? 0 : used + 1) + word;
            // A word wider than the row fills whole rows and leaves the rest on the last one:
            // "abcdefghij" in 4 columns makes 3 rows, with 2 columns used on the last.
            for (; used > width; used -= width)
                ++rows;
            if (blank == std::string_view::npos)
                break;
            at = blank + 1;
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return rows;
}

bool Is(const ResDlgItem& item, const char* name)
{
    // Class names compare without regard to case, and a control without a class name matches no
    // class.
    return item.className != nullptr && strcasecmp(item.className, name) == 0;
}

// What is wrong with one control's text, or "".
std::string TextProblem(const ResDlgItem& item)
{
    std::string_view text = Text(item.text);
    if (text.empty())
        return {};
    // Two columns go to the brackets, so a 10-wide button takes captions of up to 8 columns.
    if (Is(item, "Button") && CaptionWidth(text) > item.w - 2)
        return "does not fit between the brackets";
    if ((Is(item, "Checkbox") || Is(item, "3state")) && kCheckCaption + CaptionWidth(text) > item.w)
        return "does not fit beside the mark";
    // A counting label is measured at its widest, so it fits whatever number it shows later.
    if (Is(item, "Static") && WrappedRows(Widest(text), item.w) > item.h)
        return "does not fit the label";
    return {};
}

bool Overlap(const ResDlgItem& a, const ResDlgItem& b)
{
    // Rectangles are half-open: a control at x 2 with width 10 ends before column 12, so a control
    // starting at 12 does not cover it.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

} // namespace

int DisplayWidth(std::string_view text)
{
    int columns = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    for (utf8proc_ssize_t at = 0; at < static_cast<utf8proc_ssize_t>(text.size());) {
        utf8proc_int32_t ch = 0;
        utf8proc_ssize_t length
            = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(text.size()) - at, &ch);
        // An invalid or cut-off sequence counts as one column and the scan moves on by a single
        // byte, so bad bytes never stop the count.
        if (length <= 0) {
            ++columns; // shown as one replacement mark
            ++at;
            continue;
        }
        // utf8proc_charwidth gives 2 for wide characters and 0 for combining marks.
        columns += utf8proc_charwidth(ch);
        at += length;
    }
    return columns;
}

std::vector<std::string> DialogFitProblems(const ResDlg& dialog)
{
    std::vector<std::string> problems;
    int title = DisplayWidth(Text(dialog.title));
    // The title is centred but never starts before column 3. With width 60 and a 5-column title it
    // starts at 28 and may take up to 29 columns.
    int titleStart = std::max(dialog.w / 2 - title / 2, 3);
    if (title > dialog.w - 3 - titleStart)
        problems.push_back("the title does not fit the frame");
    for (int i = 0; i < dialog.count; ++i) {
        const ResDlgItem& item = dialog.items[i];
        std::string name = "control " + std::to_string(i) + " (id " + std::to_string(item.id)
            + ", \"" + std::string(Text(item.text)) + "\")";
        // The frame takes the outer row and column on each side, so a control must lie within
        // columns 1 to w-2 and rows 1 to h-2.
        if (item.x < 1 || item.y < 1 || item.x + item.w > dialog.w - 1
            || item.y + item.h > dialog.h - 1)
            problems.push_back(name + " is not inside the frame");
        // Only earlier controls are compared, so each covering pair is reported once, under the
        // later control.
        for (int j = 0; j < i; ++j) {
            if (Overlap(item, dialog.items[j]))
                problems.push_back(name + " covers control " + std::to_string(j));
        }
        if (std::string problem = TextProblem(item); !problem.empty())
            problems.push_back(name + " " + problem);
    }
    return problems;
}

} // namespace testkit
