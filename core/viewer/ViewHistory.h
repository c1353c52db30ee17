// ViewHistory: where the viewer left each file, kept in the configuration
// section "Viewer_Files" as a ring of 50 records ("FileName%d",
// "FilePos%d", "FileCp%d", "FileMode%d" for 0 to 49, and "NextRec", the
// record a new file replaces once all are taken), and the search text the
// viewer and the editor share ("SearchString").
#pragma once

#include "vantor/Cfg.h"
#include "viewer/ViewState.h"

#include <string>

class ViewHistory {
public:
    static constexpr int kRecords = 50;
    static constexpr const char* kSection = "Viewer_Files";

    // Reads and writes through `section`, which may be null (then nothing
    // is found or kept).
    explicit ViewHistory(CfgHandle section)
        : m_section(section)
    { }

    // Looks `path` up (compared byte for byte). When it is there, `state`
    // takes its top, code page and view mode and Found() is true.
    void Find(const std::string& path, ViewState& state);
    bool Found() const { return m_found; }
    // Keeps where the viewer is for `path`, in the record Find chose.
    void Store(const std::string& path, const ViewState& state);

    std::string SearchText() const;
    void SetSearchText(const std::string& text);

private:
    std::string Name(const char* key, int index) const;

    CfgHandle m_section;
    int m_index = 0;
    bool m_found = false;
    int m_nextRecord = -1; // stored with a new record; -1 for a found one
};
