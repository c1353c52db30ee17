// What the editor does, apart from drawing and dialogs: the text, the
// cursor, the marked block, the part of the text the window shows, and
// every edit and move a key can make. The window (VEditor) turns keys into
// these calls and paints what the model says.
//
// Positions are byte positions in the file's code page and always sit on
// a character boundary (see EditCodec); columns are display columns.
#pragma once

#include "editor/EditCodec.h"
#include "editor/EditText.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

class EditModel {
public:
    explicit EditModel(EditText text = EditText(), int codePage = EditCodec::kUtf8);

    const EditText& Text() const { return m_text; }
    // The text as it is now is the one on disk.
    void MarkSaved() { m_text.MarkSaved(); }
    const EditCodec& Codec() const { return m_codec; }
    // Another code page: the cursor goes to a character boundary of it, the
    // block is unmarked, and the lines are split again when the size of a
    // line end changes (UTF-16).
    void SetCodePage(int codePage);

    // The window's size: `width` columns and `rows` rows of text.
    void SetView(int width, int rows);
    int Rows() const { return m_rows; }
    size_t Top() const { return m_top; }
    int ColumnOffset() const { return m_offset; }
    EditPos Cursor() const { return m_cursor; }
    // The cursor's display column.
    int CursorColumn() const;
    // Puts the cursor at a place (cut to the text and aligned) and the
    // window around it: the saved position of a file opened again.
    void Place(EditPos cursor, size_t top);

    bool HasBlock() const { return m_block.has_value(); }
    // The marked block: [begin, end), begin before end.
    EditPos BlockBegin() const { return m_block ? m_block->begin : EditPos {}; }
    EditPos BlockEnd() const { return m_block ? m_block->end : EditPos {}; }
    void Mark(EditPos from, EditPos to);
    void Unmark() { m_block.reset(); }
    // The block's text as UTF-8, lines joined with LF; empty without one.
    std::string BlockText() const;

    // Moves; `word` moves by words.
    void Left(bool word);
    void Right(bool word);
    void Up();
    void Down();
    void PageUp();
    void PageDown();
    void Home() { m_cursor.pos = 0; }
    void End() { m_cursor.pos = LineText().size(); }
    void TextStart() { m_cursor = {}; }
    void TextEnd();
    void WindowTop() { m_cursor = { m_top, 0 }; }
    void WindowBottom();
    // Line `number` counted from 1, limited to the text.
    void GoToLine(long long number);

    // The edits that follow, up to the next call, are one step for undo:
    // a run of typing, a paste, a replace of every match.
    void BeginAction() { m_text.BeginGroup(); }

    // Edits.
    void Type(char32_t ch, bool overwrite);
    void Enter();
    void Backspace();
    // False when it removed a single character (the window then only
    // redraws).
    bool Delete();
    void DeleteLine();
    // False when no block is marked.
    bool DeleteBlock();
    // Inserts UTF-8 text at the cursor (the block deleted first), breaking
    // lines at CR LF, CR and LF; the cursor ends after it.
    void InsertText(std::string_view utf8);
    // False when there was nothing to take back.
    bool Undo();

    // What a key does after its action: keeps the column on a vertical
    // move, scrolls the window to the cursor, and marks (Extend) or
    // unmarks (Unmark) the block from where the cursor stood before.
    enum class BlockRule { Keep, Unmark, Extend };
    void FollowUp(EditPos before, int beforeColumn, bool vertical, BlockRule rule);

    // Looks for `utf8` from `from` on (backwards: from there down), the
    // position counted in bytes and allowed one past either end of its
    // line. A match is marked and the cursor put at its start.
    struct From {
        size_t line = 0;
        long long pos = 0;
    };
    bool Find(std::string_view utf8, bool caseSensitive, bool backward, From from);

private:
    struct Block {
        EditPos begin;
        EditPos end;
    };

    std::string_view LineText() const { return m_text.Text(m_cursor.line); }
    std::string_view LineText(size_t line) const { return m_text.Text(line); }
    // A place cut to the text and moved to a character boundary.
    EditPos Clamp(EditPos pos) const;
    void ExtendBlock(EditPos before);
    void ScrollToCursor();
    // Replaces the cursor line's bytes from `from` to `to` with `bytes`;
    // the cursor goes after them.
    void ReplaceInLine(size_t from, size_t to, std::string_view bytes);
    void JoinWithNext(size_t line);
    bool SkipWord(bool forward, bool word);

    EditText m_text;
    EditCodec m_codec;
    EditPos m_cursor;
    std::optional<Block> m_block;
    size_t m_top = 0;
    int m_offset = 0;
    int m_width = 80;
    int m_rows = 24;
};
