/*
 * Keeps lines in a vector of blocks whose records come from one pool the store owns, while
 * m_starts holds each block's first line index. At, ForEach, Insert and Take find a block by
 * binary search in m_starts through BlockOf, so every change that moves lines ends in Renumber,
 * which drops empty blocks and rewrites the starts from the first block touched. Append fills the
 * last block to kBlockLines; Insert either puts the lines into one block, splitting it when over
 * twice that, or gives them blocks of their own.
 */
#include "editor/LineStore.h"

#include <algorithm>
#include <iterator>
#include <utility>

LineStore& LineStore::operator=(LineStore&& other) noexcept
{
    // Without this check, moving *this into `gone` would also empty `other`, and its lines would
    // be destroyed with `gone`.
    if (this == &other)
        return *this;
    // The old blocks go first, then the pool that holds their records.
    LineStore gone(std::move(*this));
    // `other` is left without a pool, so its next Append or Insert makes a new one through Pool();
    // zeroing its count makes it read as empty.
    m_records = std::move(other.m_records);
    m_blocks = std::move(other.m_blocks);
    m_starts = std::move(other.m_starts);
    m_count = std::exchange(other.m_count, 0);
    return *this;
}

const EditLine& LineStore::At(size_t index) const
{
    size_t block = BlockOf(index);
    return m_blocks[block][index - m_starts[block]];
}

EditLine& LineStore::At(size_t index)
{
    size_t block = BlockOf(index);
    return m_blocks[block][index - m_starts[block]];
}

void LineStore::Append(EditLine line)
{
    // A new block's start is m_count; reserving kBlockLines means the block is not reallocated
    // while it fills.
    if (m_blocks.empty() || m_blocks.back().size() >= kBlockLines) {
        m_blocks.emplace_back(Pool()).reserve(kBlockLines);
        m_starts.push_back(m_count);
    }
    m_blocks.back().push_back(std::move(line));
    ++m_count;
}

void LineStore::Insert(size_t at, std::vector<EditLine> lines)
{
    if (lines.empty())
        return;
    if (m_blocks.empty()) {
        for (EditLine& line : lines)
            Append(std::move(line));
        return;
    }
    // An `at` past the end lands at the end of the last block: with 1000 lines in blocks starting
    // at 0 and 512, at = 2000 gives block 1 and offset 1000 - 512 = 488, its size.
    size_t block = at >= m_count ? m_blocks.size() - 1 : BlockOf(at);
    size_t offset = std::min(at, m_count) - m_starts[block];
    Block& target = m_blocks[block];
    if (lines.size() <= kBlockLines) {
        target.insert(target.begin() + static_cast<ptrdiff_t>(offset),
            std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
        m_count += lines.size();
        // SplitIfFull puts in placeholder starts, which Renumber then rewrites.
        SplitIfFull(block);
        Renumber(block);
        return;
    }
    // Many lines: new blocks of their own between the two halves of the
    // block they land in.
    std::vector<Block> added;
    Block tail(std::make_move_iterator(target.begin() + static_cast<ptrdiff_t>(offset)),
        std::make_move_iterator(target.end()), Pool());
    target.resize(offset);
    // 1300 lines make blocks of 512, 512 and 276; an empty tail or front half is dropped by
    // Renumber, which also sizes m_starts to the new block count.
    for (size_t first = 0; first < lines.size(); first += kBlockLines) {
        size_t last = std::min(first + kBlockLines, lines.size());
        added.emplace_back(std::make_move_iterator(lines.begin() + static_cast<ptrdiff_t>(first)),
            std::make_move_iterator(lines.begin() + static_cast<ptrdiff_t>(last)), Pool());
    }
    added.push_back(std::move(tail));
    m_count += lines.size();
    m_blocks.insert(m_blocks.begin() + static_cast<ptrdiff_t>(block) + 1,
        std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    Renumber(block);
}

std::vector<EditLine> LineStore::Take(size_t at, size_t count)
{
    std::vector<EditLine> taken;
    count = at < m_count ? std::min(count, m_count - at) : 0;
    if (count == 0)
        return taken;
    taken.reserve(count);
    size_t first = BlockOf(at);
    size_t offset = at - m_starts[first];
    // Takes across blocks: at = 500 and count = 600 with blocks of 512 takes 12 from block 0, all
    // of block 1, then 76 from block 2.
    for (size_t block = first, left = count; left > 0; ++block, offset = 0) {
        Block& lines = m_blocks[block];
        size_t part = std::min(left, lines.size() - offset);
        auto from = lines.begin() + static_cast<ptrdiff_t>(offset);
        auto to = from + static_cast<ptrdiff_t>(part);
        taken.insert(taken.end(), std::make_move_iterator(from), std::make_move_iterator(to));
        lines.erase(from, to);
        left -= part;
    }
    m_count -= count;
    Renumber(first);
    return taken;
}

std::pmr::memory_resource* LineStore::Pool()
{
    if (!m_records)
        m_records = std::make_unique<Records>();
    return &m_records->pool;
}

size_t LineStore::BlockOf(size_t index) const
{
    // The last block whose start is at or below `index`: with starts 0, 512, 1024 and index 600,
    // upper_bound finds 1024, giving block 1. Starts must rise strictly, which holds because
    // Renumber drops empty blocks.
    auto after = std::upper_bound(m_starts.begin(), m_starts.end(), index);
    return static_cast<size_t>(after - m_starts.begin()) - 1;
}

void LineStore::SplitIfFull(size_t block)
{
    // A block over 1024 lines keeps 512 and passes the rest on: 1040 become 512 and 528.
    while (m_blocks[block].size() > 2 * kBlockLines) {
        Block& full = m_blocks[block];
        Block rest(std::make_move_iterator(full.begin() + kBlockLines),
            std::make_move_iterator(full.end()), Pool());
        full.resize(kBlockLines);
        m_blocks.insert(m_blocks.begin() + static_cast<ptrdiff_t>(block) + 1, std::move(rest));
        m_starts.insert(m_starts.begin() + static_cast<ptrdiff_t>(block) + 1, 0);
        ++block;
    }
}

void LineStore::Renumber(size_t first)
{
    auto kept = std::remove_if(m_blocks.begin() + static_cast<ptrdiff_t>(first), m_blocks.end(),
        [](const Block& block) { return block.empty(); });
    m_blocks.erase(kept, m_blocks.end());
    m_starts.resize(m_blocks.size());
    // Blocks before `first` are unchanged, so their start and size give the new start; `first`
    // equals the block count when every block from it on was dropped.
    size_t start = first > 0 && first <= m_blocks.size()
        ? m_starts[first - 1] + m_blocks[first - 1].size()
        : 0;
    for (size_t block = std::min(first, m_blocks.size()); block < m_blocks.size(); ++block) {
        m_starts[block] = start;
        start += m_blocks[block].size();
    }
}
