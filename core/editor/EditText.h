// The edited text: its lines, the line-end convention new lines get, the
// steps that undo takes back, and whether it differs from what was last
// saved.
//
// Every change replaces a run of whole lines with new ones; the lines it
// replaced go on the undo stack, so a change costs in proportion to the
// lines it touches. Changes made for one action of the user (a run of
// typed characters, a paste, a replace-all) form one group that Undo takes
// back at once.
#pragma once

#include "editor/EditLine.h"
#include "editor/LineSplitter.h"
#include "editor/LineStore.h"
#include "platform/ByteBlock.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A place in the text: a line and a byte position in it.
struct EditPos {
    size_t line = 0;
    size_t pos = 0;

    auto operator<=>(const EditPos&) const = default;
};

class EditText {
public:
    // One empty line; new lines end with LF.
    EditText();
    EditText(EditText&&) = default;
    EditText& operator=(EditText&&) = default;

    // Splits the first `size` of `bytes` into lines at the first line end
    // found (CR LF, LF or NUL, in units of `unitSize` bytes) and every
    // exact occurrence of it after; the text keeps the bytes, which its
    // lines point into. A text without a line end gets LF for its new lines.
    static EditText FromBytes(ByteBlock bytes, size_t size, size_t unitSize = 1);
    // The same, for bytes `split` has been fed while they were read.
    static EditText FromSplit(ByteBlock bytes, size_t size, LineSplitter split);
    // The whole text as bytes, as it would be saved.
    std::string Bytes() const;
    // The number of bytes the text saves to.
    uint64_t ByteSize() const;
    // The bytes of a line end in this text's units.
    std::string_view EndBytes(LineEnd end) const;
    size_t UnitSize() const { return m_unitSize; }

    size_t LineCount() const { return m_lines.Count(); }
    const EditLine& Line(size_t index) const { return m_lines.At(index); }
    std::string_view Text(size_t index) const { return m_lines.At(index).Text(); }
    const LineStore& Lines() const { return m_lines; }
    LineEnd Convention() const { return m_convention; }

    // Replaces `count` lines from `first` on with `lines`; `cursor` is where
    // the cursor stood before, which undo gives back.
    void Replace(size_t first, size_t count, std::vector<EditLine> lines, EditPos cursor);
    // Replaces one line. Within a group, a line changed again right after
    // its last change costs no new undo step.
    void ReplaceLine(size_t index, EditLine line, EditPos cursor);
    // A change that changes no byte but still counts as one.
    void Touch(EditPos cursor);

    // The next change starts a new group.
    void BeginGroup() { m_groupOpen = false; }
    bool CanUndo() const { return !m_undo.empty(); }
    // Takes back the last group; returns where the cursor stood before it.
    EditPos Undo();

    // Differs from the text last saved (or opened).
    bool Modified() const { return CurrentState() != m_savedState; }
    void MarkSaved();

    // The same bytes split again in another unit size (UTF-16 has line ends
    // of two bytes); undo starts afresh, the modified mark stays.
    void Resplit(size_t unitSize);

private:
    struct Change {
        size_t first = 0;
        size_t inserted = 0;
        std::vector<EditLine> removed;
        EditPos cursor;
        uint64_t state = 0;
        uint64_t group = 0;
    };

    uint64_t CurrentState() const { return m_undo.empty() ? 0 : m_undo.back().state; }
    Change& Record(size_t first, size_t count, size_t inserted, EditPos cursor);

    // Declared first so that it goes last: lines point into it.
    ByteBlock m_bytes;
    LineStore m_lines;
    std::vector<Change> m_undo;
    LineEnd m_convention = LineEnd::Lf;
    size_t m_unitSize = 1;
    uint64_t m_nextState = 1;
    uint64_t m_savedState = 0;
    uint64_t m_group = 0;
    bool m_groupOpen = false;
};
