// The lines of a text, kept in blocks of a few hundred, so that inserting
// or removing lines costs in proportion to the lines moved and the number
// of blocks, never to the whole text: Enter in a file of a million lines
// moves a few hundred records, not a million.
#pragma once

#include "editor/BlockResource.h"
#include "editor/EditLine.h"

#include <cstddef>
#include <memory>
#include <memory_resource>
#include <vector>

class LineStore {
public:
    LineStore() = default;
    LineStore(LineStore&&) = default;
    LineStore& operator=(LineStore&& other) noexcept;

    size_t Count() const { return m_count; }
    const EditLine& At(size_t index) const;
    EditLine& At(size_t index);

    // Adds a line at the end.
    void Append(EditLine line);
    // Puts `lines` before line `at` (at == Count() appends).
    void Insert(size_t at, std::vector<EditLine> lines);
    // Removes `count` lines from `at` on and hands them over.
    std::vector<EditLine> Take(size_t at, size_t count);

    // Calls `visit(line)` for every line from `first` on, in order, until it
    // returns false.
    template<typename Visit> void ForEach(size_t first, Visit visit) const
    {
        if (first >= m_count)
            return;
        size_t block = BlockOf(first);
        size_t offset = first - m_starts[block];
        for (; block < m_blocks.size(); ++block, offset = 0) {
            for (size_t i = offset; i < m_blocks[block].size(); ++i) {
                if (!visit(m_blocks[block][i]))
                    return;
            }
        }
    }

private:
    using Block = std::pmr::vector<EditLine>;
    // Lines per block: new blocks are filled to this, a block twice as
    // full is split.
    static constexpr size_t kBlockLines = 512;

    // The block that holds line `index` (index < Count()).
    size_t BlockOf(size_t index) const;
    void SplitIfFull(size_t block);
    // Drops empty blocks from `first` on and recounts the starts from there.
    void Renumber(size_t first);
    // Where the blocks' records live, made on first use (a store moved
    // from has none).
    std::pmr::memory_resource* Pool();

    // The blocks' records: a pool whose chunks come from BlockResource.
    struct Records {
        BlockResource chunks;
        std::pmr::unsynchronized_pool_resource pool { Options(), &chunks };

        // Blocks of up to 64 KiB share the pool's chunks.
        static std::pmr::pool_options Options() { return { 0, 64 * 1024 }; }
    };

    // Declared before the blocks, which hand their records back to it.
    std::unique_ptr<Records> m_records;

    std::vector<Block> m_blocks;
    std::vector<size_t> m_starts; // index of each block's first line
    size_t m_count = 0;
};
