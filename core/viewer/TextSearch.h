// TextSearch: finds a text in a file of any size, forwards or backwards,
// reading it in chunks of the text's length + 64 KiB (consecutive chunks
// overlap by the text's length, so no match across a chunk border is
// missed). The file is read at offsets, never through its position, so a
// search may run on a worker while the viewer draws from the same handle.
//
// The text is typed in UTF-8 and brought into the file's code page first;
// where the two agree a case-sensitive search compares bytes as they are.
// Without case, both sides are upper-cased by the text module's rule (the
// byte length never changes, so offsets stay true); an ASCII text only
// needs the ASCII letters of the file folded.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class TextSearch {
public:
    // Shared with whoever watches a running search.
    struct Progress {
        std::atomic<bool> cancel { false };
        std::atomic<int64_t> scanned { 0 }; // bytes looked at so far
    };

    static constexpr int64_t kNotFound = -1;
    static constexpr int64_t kCancelled = -2;
    static constexpr int64_t kChunk = 65536;

    // `phase`: the parity of UTF-16 units in the file (ignored elsewhere).
    TextSearch(std::string_view text, int codePage, bool caseSensitive, int64_t phase = 0);

    // The text as the file would hold it; empty when it cannot occur there
    // (empty, or a character the code page lacks).
    const std::string& Pattern() const { return m_pattern; }
    int64_t Length() const { return static_cast<int64_t>(m_pattern.size()); }

    // The first match at or after `from`.
    int64_t Forward(int handle, int64_t from, Progress& progress) const;
    // The last match that ends at or before `end` (exclusive).
    int64_t Backward(int handle, int64_t end, Progress& progress) const;

private:
    enum class Fold { None, Ascii, Utf8, Table, Utf16 };

    void Prepare(std::string_view text, int codePage);
    std::unique_ptr<char[]> ChunkBuffer() const;
    // Folds `length` bytes read from file offset `offset`.
    void FoldChunk(char* bytes, size_t length, int64_t offset) const;
    // The first match in a folded buffer from `from`, or npos.
    size_t Find(std::string_view chunk, size_t from) const;

    std::string m_pattern;
    bool m_caseSensitive;
    int64_t m_phase;
    Fold m_fold = Fold::None;
    uint8_t m_table[256] = {}; // the upper case of each byte of a single-byte page
};
