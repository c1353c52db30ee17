// The bytes of an archive file, read through the file services with a
// window kept in memory, so that the many small header reads of a large
// archive cost few system calls.
#pragma once

#include "ByteSource.h"

#include <string>
#include <vector>

class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path);
    ~FileSource() override;
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    bool IsOpen() const { return m_handle >= 0; }
    uint64_t Size() const override { return m_size; }
    size_t ReadAt(uint64_t offset, void* buffer, size_t count) override;

private:
    bool Fill(uint64_t offset);

    int m_handle = -1;
    uint64_t m_size = 0;
    std::vector<uint8_t> m_window;
    uint64_t m_windowStart = 0;
};
