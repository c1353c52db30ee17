/*
 * Builds EditLine values that either borrow their bytes or own a heap copy of them. Lines can only
 * be moved, never copied, so each owned buffer has a single owner that frees it. LineEndBytes
 * gives the bytes written for each line end, and None gives an empty view.
 */
#include "editor/EditLine.h"

#include <cstring>
#include <stdexcept>
#include <utility>

std::string_view LineEndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf: return { "\r\n", 2 };
    case LineEnd::Lf: return { "\n", 1 };
    // The length is given explicitly because a NUL byte would end a C string of length 0.
    case LineEnd::Nul: return { "\0", 1 };
    case LineEnd::None: break;
    }
    return {};
}

namespace {

uint32_t CheckedSize(std::string_view text)
{
    // Sizes above kMaxSize throw before the narrowing to uint32_t.
    if (text.size() > EditLine::kMaxSize)
        throw std::length_error("line too long");
    return static_cast<uint32_t>(text.size());
}

} // namespace

EditLine EditLine::Borrowed(std::string_view text, LineEnd end)
{
    EditLine line;
    line.m_size = CheckedSize(text);
    line.m_data = text.data();
    line.m_end = end;
    return line;
}

EditLine EditLine::Owned(std::string_view text, LineEnd end)
{
    EditLine line;
    line.m_end = end;
    line.m_owned = true;
    // An empty owned line allocates nothing and keeps "" with size 0; the destructor's size check
    // then skips the delete.
    if (text.empty())
        return line;
    line.m_size = CheckedSize(text);
    char* data = new char[text.size()];
    std::memcpy(data, text.data(), text.size());
    line.m_data = data;
    return line;
}

// The moved-from line is left empty, unowned and pointing at "", so its destructor frees nothing.
EditLine::EditLine(EditLine&& other) noexcept
    : m_data(std::exchange(other.m_data, ""))
    , m_size(std::exchange(other.m_size, 0))
    , m_end(other.m_end)
    , m_owned(std::exchange(other.m_owned, false))
{ }

EditLine& EditLine::operator=(EditLine&& other) noexcept
{
    // Swapping hands this line's old buffer to `other`, whose destructor frees it.
    std::swap(m_data, other.m_data);
    std::swap(m_size, other.m_size);
    std::swap(m_end, other.m_end);
    std::swap(m_owned, other.m_owned);
    return *this;
}

EditLine::~EditLine()
{
    // Only an owned line with bytes holds a buffer from new[].
    if (m_owned && m_size > 0)
        delete[] m_data;
}
