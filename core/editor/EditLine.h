// One line of an edited text: its bytes and the line end that follows them.
//
// A line that was not edited points into the bytes read from the file,
// which the text keeps for as long as any line may point there, and its
// line end follows its bytes there; an edited line owns a copy of its
// bytes. Either way a line is 16 bytes, so a file
// of a million lines costs little more than its own size.
#pragma once

#include <cstdint>
#include <string_view>

// The line end that follows a line's bytes; the last line has none.
enum class LineEnd : uint8_t { None, CrLf, Lf, Nul };

// The bytes of a line end.
std::string_view LineEndBytes(LineEnd end);

class EditLine {
public:
    EditLine() = default;
    // A line whose bytes stay where they are, owned by someone else. Both
    // ways throw std::length_error for more than kMaxSize bytes.
    static EditLine Borrowed(std::string_view text, LineEnd end);
    // A line with its own copy of the bytes (the line frees it).
    static EditLine Owned(std::string_view text, LineEnd end);

    EditLine(EditLine&& other) noexcept;
    EditLine& operator=(EditLine&& other) noexcept;
    EditLine(const EditLine&) = delete;
    EditLine& operator=(const EditLine&) = delete;
    ~EditLine();

    std::string_view Text() const { return { m_data, m_size }; }
    uint32_t Size() const { return m_size; }
    LineEnd End() const { return m_end; }
    // False for a line that still lies in the bytes read.
    bool IsOwned() const { return m_owned; }

    // The longest line a text holds.
    static constexpr uint32_t kMaxSize = UINT32_MAX - 1;

private:
    const char* m_data = "";
    uint32_t m_size = 0;
    LineEnd m_end = LineEnd::None;
    bool m_owned = false;
};
