// The private directories and files the archive plug-ins work with: the
// hidden directory an archiver extracts into, beside the destination, and
// the list file that tells an archiver what to add. Both go when their
// owner does.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

bool Exists(const std::string& path);
bool IsDirectory(const std::string& path);
// Moves `names` of `directory` to `destination` (a directory, or a new
// name for a single file) with the local file system's module, which asks
// its own questions about files already there and shows its progress.
void MoveOut(const std::string& directory, const std::vector<std::string>& names,
    const std::string& destination, uint32_t flags);

class ExtractedTree {
public:
    ExtractedTree() = default;
    ~ExtractedTree();
    ExtractedTree(const ExtractedTree&) = delete;
    ExtractedTree& operator=(const ExtractedTree&) = delete;

    // Makes a new hidden directory inside `parent`, for the user alone.
    bool Create(const std::string& parent);
    const std::string& Path() const { return m_path; }
    // Symbolic links whose targets lie outside the directory are removed
    // before anything is moved out of it: what an archive names never
    // reaches beyond the destination. Their paths inside the directory.
    std::vector<std::string> RemoveLinksLeadingOut() const;

private:
    std::string m_path;
};

class ListFile {
public:
    ListFile() = default;
    ~ListFile();
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    // One name a line, each ended by LF, in the private temporary directory.
    bool Write(const std::vector<std::string>& names);
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
