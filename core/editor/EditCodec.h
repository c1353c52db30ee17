// The characters of a line in the file's code page: where each one starts
// and ends, what it shows and how many columns it takes, whether it belongs
// to a word, and the way between the file's bytes and the UTF-8 of the
// terminal and the clipboard.
//
// In UTF-8 (65001) a character is a scalar with the combining marks that
// follow it; a byte that starts no valid sequence is a character of its
// own, shows the replacement mark, takes one column and is never changed.
// In UTF-16LE (1200) a character is a 16-bit unit, or a surrogate pair. In
// any other page a character is a byte. A tab is one character whose
// width depends on its column; every other character takes its display
// width (two columns for wide CJK characters, one for anything else).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CodePageTable;

class EditCodec {
public:
    static constexpr int kUtf8 = 65001;
    static constexpr int kUtf16 = 1200;
    static constexpr int kTabSize = 8;

    explicit EditCodec(int codePage = kUtf8);

    int CodePage() const { return m_codePage; }
    // The bytes of one unit of the line-end convention: 2 in UTF-16LE.
    size_t UnitSize() const { return m_codePage == kUtf16 ? 2 : 1; }

    // What a character shows: one glyph of `width` columns (a tab reports
    // 1; Advance gives its real width).
    struct Glyph {
        size_t size = 0; // bytes
        char32_t ch = U' ';
        int width = 1;
        bool word = false;
        bool tab = false;
    };
    // The character starting at `at` (at < line.size()).
    Glyph Decode(std::string_view line, size_t at) const;

    // Where the character starting at `at` ends, and where the one ending
    // at `at` starts (clamped to the line).
    size_t Next(std::string_view line, size_t at) const;
    size_t Prev(std::string_view line, size_t at) const;
    // The start of the character that holds byte `at`.
    size_t Align(std::string_view line, size_t at) const;

    // The display column of byte position `at`.
    int ColumnOf(std::string_view line, size_t at) const;
    // The first character boundary whose column is at or right of
    // `column`, or the line's end.
    size_t PositionAt(std::string_view line, int column) const;
    // The column after a glyph that starts at `column`.
    static int Advance(const Glyph& glyph, int column)
    {
        return glyph.tab ? (column / kTabSize + 1) * kTabSize : column + glyph.width;
    }

    // UTF-8 (the terminal's text) into the file's code page; a character
    // the page lacks becomes '?'.
    std::string FromUtf8(std::string_view text) const;
    // The file's bytes as UTF-8; invalid UTF-8 stays as it is. With
    // `origin`, also where each byte of the result came from: the offset in
    // `bytes` of its character, and one more entry, bytes.size().
    std::string ToUtf8(std::string_view bytes, std::vector<size_t>* origin = nullptr) const;
    // One typed character in the file's code page.
    std::string Encode(char32_t ch) const;

private:
    Glyph DecodeUtf8(std::string_view line, size_t at) const;
    Glyph DecodeUtf16(std::string_view line, size_t at) const;
    Glyph DecodeByte(uint8_t byte) const;
    size_t AlignUtf16(std::string_view line, size_t at) const;
    static size_t SafeStart(std::string_view line, size_t at);
    // The character of `size` bytes at `at`, in a page other than UTF-8.
    char32_t UnicodeAt(std::string_view bytes, size_t at, size_t size) const;
    static void AppendUtf8(char32_t ch, std::string* out);

    int m_codePage;
    const CodePageTable* m_table = nullptr;
};

// True when `codePage` is one the editor can show and write.
bool EditCodePageKnown(int codePage);
