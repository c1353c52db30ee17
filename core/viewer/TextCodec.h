// TextCodec: how the viewer reads the characters of a file in one code
// page, and what each looks like on the screen.
//
// Three kinds of text: a single-byte code page (one byte, one column),
// UTF-8 (a character takes its display width; a byte that starts no valid
// sequence takes one column and shows the replacement mark) and UTF-16LE,
// the viewer's "Unicode" (code page 0), in 16-bit units that a surrogate
// pair joins. Control characters show as the code page 437 glyphs, so no
// byte of a file ever reaches the terminal as a control; combining marks
// take no column of their own.
#pragma once

#include <cstdint>

class CodePageTable;
class FileWindow;

// One character of the text, or a line end, or the end of the file.
struct TextChar {
    enum Kind : uint8_t {
        Glyph, // shown in `width` columns (1 or 2)
        Mark, // a zero-width character: joins the glyph before it
        Tab,
        LineEnd, // LF, CR LF, a lone CR; size 0 for the break of a long line
        End,
    };
    Kind kind = End;
    uint8_t size = 0; // bytes it takes in the file
    uint8_t width = 0;
    char32_t ch = 0;
};

class TextCodec {
public:
    // The viewer's code page numbers: 0 is UTF-16LE, shown as "UniCode";
    // 1200 means the same when typed.
    static constexpr int kUnicode = 0;
    static constexpr int kUnicodeAlias = 1200;
    static constexpr int kUtf8 = 65001;

    // Whether a code page number can be shown (0 and 1200 included).
    static bool IsKnown(int codePage);

    // An unknown page reads as UTF-8.
    explicit TextCodec(int codePage);

    int CodePage() const { return m_codePage; }
    bool IsUnicode() const { return m_codePage == kUnicode; }
    bool IsUtf8() const { return m_table == nullptr && !IsUnicode(); }
    // Bytes per unit of the text: 2 in UTF-16LE, else 1.
    int Unit() const { return IsUnicode() ? 2 : 1; }

    // The character at `pos`; a CR is a LineEnd of one unit, the caller
    // joins a following LF.
    TextChar Read(FileWindow& file, int64_t pos) const;
    // Whether the unit at `pos` is LF (10) or CR (13).
    bool IsLineFeed(FileWindow& file, int64_t pos) const { return UnitAt(file, pos) == 10; }
    bool IsReturn(FileWindow& file, int64_t pos) const { return UnitAt(file, pos) == 13; }
    // The unit's value at `pos`, or -1 past the end.
    int UnitAt(FileWindow& file, int64_t pos) const;
    // The first position at or after `pos` where a character can start
    // (units start at positions of the same parity as `phase`).
    int64_t Boundary(FileWindow& file, int64_t pos, int64_t phase) const;

    // What hex mode shows for a byte in its character columns: always one
    // cell, the character in a single-byte page, else printable ASCII and a
    // dot for anything else.
    char32_t HexGlyph(uint8_t byte) const;

    // How a character looks: a glyph, a mark, or a control shown as its
    // code page 437 picture.
    static TextChar Shown(char32_t ch, uint8_t size);

private:
    TextChar ReadUtf8(FileWindow& file, int64_t pos) const;
    TextChar ReadUtf16(FileWindow& file, int64_t pos) const;

    int m_codePage;
    const CodePageTable* m_table = nullptr;
};
