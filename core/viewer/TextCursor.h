// TextCursor: walks the text of a TextModel forwards, one character or
// line end at a time, from any position.
#pragma once

#include "viewer/TextModel.h"

#include <cstdint>

class TextCursor {
public:
    TextCursor(const TextModel& model, int64_t pos);

    int64_t Pos() const { return m_pos; }
    // The next character or line end without taking it; End at the end of
    // the file.
    const TextChar& Peek() const { return m_next; }
    // Takes the character Peek shows.
    void Take();
    // Takes everything up to and including the next line end, without
    // looking at the characters on the way; false when the file ends first.
    bool SkipLine();

private:
    // Reads the character at m_pos into m_next.
    void Look();
    // Advances over bytes that hold no line end, up to the next break.
    void SkipPlain();

    const TextModel& m_model;
    int64_t m_pos;
    int64_t m_start;
    int64_t m_break;
    TextChar m_next;
};
