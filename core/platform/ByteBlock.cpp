/*
 * Allocates byte blocks whose address stays fixed for their lifetime. Requests under one mebibyte
 * come from new[]; larger ones come from an anonymous private mapping, rounded up to a multiple of
 * 2 MiB and advised to use huge pages. m_mapped records which path was taken, so Release frees
 * with the matching call. The move operations hand the pointer and sizes over and leave the source
 * empty.
 */
#include "platform/ByteBlock.h"

#include <new>
#include <sys/mman.h>
#include <utility>

namespace {

// Below this, the heap serves as well.
constexpr size_t kMapFrom = size_t { 1 } << 20;
constexpr size_t kHugePage = size_t { 2 } << 20;

} // namespace

ByteBlock ByteBlock::Allocate(size_t size)
{
    ByteBlock block;
    if (size < kMapFrom) {
        // A zero size still gets one byte from new[], so the block's data pointer is a real
        // allocation.
        block.m_data = new char[size == 0 ? 1 : size];
    } else {
        // Rounds up to whole huge pages: 3 MiB maps 4 MiB, and exactly 2 MiB maps 2 MiB.
        size_t mapped = (size + kHugePage - 1) / kHugePage * kHugePage;
        void* data
            = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data == MAP_FAILED)
            throw std::bad_alloc();
        // Only advice: without huge pages the block works the same.
        madvise(data, mapped, MADV_HUGEPAGE);
        block.m_data = static_cast<char*>(data);
        block.m_mapped = mapped;
    }
    // Size reports the bytes asked for, not the rounded mapping.
    block.m_size = size;
    return block;
}

ByteBlock::ByteBlock(ByteBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_mapped(std::exchange(other.m_mapped, 0))
{ }

ByteBlock& ByteBlock::operator=(ByteBlock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_mapped = std::exchange(other.m_mapped, 0);
    }
    return *this;
}

ByteBlock::~ByteBlock() { Release(); }

void ByteBlock::Release()
{
    if (m_mapped != 0)
        munmap(m_data, m_mapped);
    else
        delete[] m_data;
    m_data = nullptr;
}
