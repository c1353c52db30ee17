// Where the user left each file: a ring of 50 records in the section
// "Editor_Files" (the path, the cursor, the top line and the code page),
// and the search and replace texts the editor shares with the viewer in
// "Viewer_Files".
#pragma once

#include "editor/EditText.h"
#include "vantor/Cfg.h"

#include <optional>
#include <string>

struct EditPlace {
    EditPos cursor;
    size_t top = 0;
    int codePage = 0;
};

class EditHistory {
public:
    static constexpr int kRecords = 50;

    EditHistory() = default;
    ~EditHistory();
    EditHistory(const EditHistory&) = delete;
    EditHistory& operator=(const EditHistory&) = delete;

    // Finds the record of `path`; for a file not met before, takes the
    // record "NextRec" names (and moves "NextRec" on at once) and returns
    // nothing.
    std::optional<EditPlace> Open(const std::string& path);
    // Writes the record found or taken by Open.
    void Store(const std::string& path, const EditPlace& place);
    int Index() const { return m_index; }

    // The search and replace texts; missing ones are empty.
    static void LoadSearch(std::string* search, std::string* replace);
    static void StoreSearch(const std::string& search, const std::string& replace);

private:
    bool ReadRecord(int index, EditPlace* place, std::string* name) const;

    CfgHandle m_section = nullptr;
    int m_index = 0;
};
