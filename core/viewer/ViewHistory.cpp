/*
 * Reads and writes the viewer's history through the configuration API, each record being four
 * values named by a key plus its index, so Name("FilePos", 7) gives "FilePos7". Find must run
 * before Store, since it chooses m_index and m_nextRecord, which Store writes to; a path found
 * again keeps its record, and a new one takes the first free slot or the one NextRec names.
 */
#include "viewer/ViewHistory.h"

#include "platform/Text.h"

#include <vector>

namespace {

// Paths on Linux may be far longer than 512 bytes.
constexpr uint32_t kPathRoom = 4096;
constexpr uint32_t kSearchRoom = 512;

} // namespace

std::string ViewHistory::Name(const char* key, int index) const
{
    return key + std::to_string(index);
}

void ViewHistory::Find(const std::string& path, ViewState& state)
{
    m_found = false;
    std::vector<char> name(kPathRoom);
    int index = 0;
    // A record counts only when FilePos and FileCp both read; the first index missing either ends
    // the scan and is taken as the free slot, while FileMode may be absent.
    for (; index < kRecords; ++index) {
        int64_t top = 0;
        int32_t codePage = 0;
        int32_t mode = 0;
        if (CfgQueryQw(m_section, Name("FilePos", index).c_str(), &top) != 0
            || CfgQueryDw(m_section, Name("FileCp", index).c_str(), &codePage) != 0)
            break;
        CfgQueryDw(m_section, Name("FileMode", index).c_str(), &mode);
        if (CfgQuerySz(m_section, Name("FileName", index).c_str(), name.data(), kPathRoom) == 0
            && path == name.data()) {
            m_found = true;
            m_index = index;
            // Stored values are checked: a negative top becomes 0, an unknown code page leaves the
            // caller's, and an out-of-range mode becomes NoWrap.
            state.top = top < 0 ? 0 : top;
            state.codePage = TextCodec::IsKnown(codePage) ? codePage : state.codePage;
            state.mode = mode >= 0 && mode < ViewState::kModes ? mode : ViewState::NoWrap;
            return;
        }
    }
    if (index < kRecords) {
        m_index = index;
        m_nextRecord = index;
        return;
    }
    int32_t next = 0;
    // With all 50 taken, record NextRec is replaced and next+1 is kept: NextRec 49 replaces record
    // 49 and stores 50, which the next Find reads as out of range, so 0.
    if (CfgQueryDw(m_section, "NextRec", &next) != 0 || next < 0 || next >= kRecords)
        next = 0;
    m_index = next;
    m_nextRecord = next + 1;
}

void ViewHistory::Store(const std::string& path, const ViewState& state)
{
    CfgSetSz(m_section, Name("FileName", m_index).c_str(), path.c_str());
    CfgSetQw(m_section, Name("FilePos", m_index).c_str(), state.top);
    CfgSetDw(m_section, Name("FileCp", m_index).c_str(), state.codePage);
    CfgSetDw(m_section, Name("FileMode", m_index).c_str(), state.mode);
    // A found record leaves NextRec as it is.
    if (!m_found)
        CfgSetDw(m_section, "NextRec", m_nextRecord);
}

std::string ViewHistory::SearchText() const
{
    char text[kSearchRoom] = {};
    if (CfgQuerySz(m_section, "SearchString", text, sizeof text) != 0)
        return {};
    return text;
}

// Cut to what the readers take, never inside a character.
void ViewHistory::SetSearchText(const std::string& text)
{
    size_t length = text.size();
    // The stored text must fit 512 bytes with its terminator: 510 bytes of x and two 2-byte
    // characters (514 bytes) are cut at 510, the character start before byte 512.
    if (length >= kSearchRoom)
        length = Text::PrevStart(text, kSearchRoom);
    CfgSetSz(m_section, "SearchString", text.substr(0, length).c_str());
}
