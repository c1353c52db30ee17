#include "editor/BlockResource.h"

#include <algorithm>
#include <memory>
#include <new>

void* BlockResource::do_allocate(size_t bytes, size_t alignment)
{
    // A pool asks for its chunks aligned to their block size, which may be
    // more than a block from the heap or a page gives.
    size_t room = bytes + alignment;
    ByteBlock block = ByteBlock::Allocate(room);
    void* data = block.Data();
    if (std::align(alignment, bytes, data, room) == nullptr)
        throw std::bad_alloc();
    m_taken.push_back({ data, std::move(block) });
    return data;
}

void BlockResource::do_deallocate(void* data, size_t, size_t)
{
    // Few blocks, handed back mostly all at once when the text goes.
    auto found = std::find_if(
        m_taken.begin(), m_taken.end(), [data](const Taken& taken) { return taken.data == data; });
    if (found == m_taken.end())
        return;
    std::swap(*found, m_taken.back());
    m_taken.pop_back();
}

bool BlockResource::do_is_equal(const std::pmr::memory_resource& other) const noexcept
{
    return this == &other;
}
