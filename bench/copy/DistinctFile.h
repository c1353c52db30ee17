// A large file for the copy benchmarks: bytes that differ block by block,
// so that no file system could take them for a hole or share them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

inline void MakeDistinctFile(const std::string& path, uint64_t size)
{
    std::vector<uint64_t> block(1 << 17);
    uint64_t state = 88172645463325252ull;
    int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    for (uint64_t written = 0; written < size; written += block.size() * 8) {
        for (uint64_t& word : block) {
            state ^= state << 13;
            state ^= state >> 7;
            state ^= state << 17;
            word = state;
        }
        if (write(fd, block.data(), block.size() * 8) != static_cast<ssize_t>(block.size() * 8))
            std::perror("writing the large file");
    }
    close(fd);
}
