/*
 * Keeps the editor's place in each file in the config section Editor_Files, and the search and
 * replace strings in Viewer_Files. Open opens the section on first use and keeps it. It scans
 * records from index 0 until one is missing or its name equals the path, and otherwise takes the
 * slot NextRec names, writing NextRec forward at once. Store then writes the remembered m_index,
 * so it must follow Open and writes nothing without it. LoadSearch and StoreSearch are static and
 * open and close their own handle on each call.
 */
#include "editor/EditHistory.h"

#include <cstdint>
#include <string>

namespace {

constexpr char kSection[] = "Editor_Files";
constexpr char kSearchSection[] = "Viewer_Files";

// The key is the prefix followed by the decimal index: Name("FileLine", 3) gives "FileLine3".
std::string Name(const char* value, int index) { return value + std::to_string(index); }

// A string value of any length; empty when it cannot be read.
std::string QueryString(CfgHandle section, const std::string& name)
{
    // A query with no buffer gives the needed size, taken here to include a terminator: for "abc"
    // it is 4, so four bytes are filled and the string is cut back to three.
    int size = CfgQuerySz(section, name.c_str(), nullptr, 0);
    if (size <= 0)
        return {};
    std::string text(static_cast<size_t>(size), '\0');
    // A nonzero result from the filling query counts as a failure and gives an empty string.
    if (CfgQuerySz(section, name.c_str(), text.data(), static_cast<uint32_t>(size)) != 0)
        return {};
    text.resize(static_cast<size_t>(size) - 1);
    return text;
}

bool QueryNumber(CfgHandle section, const std::string& name, int32_t* value)
{
    // Only a zero result counts as success.
    return CfgQueryDw(section, name.c_str(), value) == 0;
}

} // namespace

EditHistory::~EditHistory()
{
    // The section stays null when Open never ran or CfgOpen gave null.
    if (m_section != nullptr)
        CfgClose(m_section);
}

std::optional<EditPlace> EditHistory::Open(const std::string& path)
{
    if (m_section == nullptr)
        m_section = CfgOpen(kSection);
    for (int index = 0; index < kRecords; ++index) {
        EditPlace place;
        std::string name;
        // The scan stops at the first record with a missing number, so records after a gap are
        // never compared.
        if (!ReadRecord(index, &place, &name))
            break;
        // Names compare byte for byte, so paths that differ only in case are different files.
        if (name == path) {
            m_index = index;
            return place;
        }
    }
    int32_t next = 0;
    // A missing, negative or out-of-range NextRec restarts the ring at 0: a stored 50 takes slot 0
    // and writes 1.
    if (!QueryNumber(m_section, "NextRec", &next) || next < 0 || next >= kRecords)
        next = 0;
    m_index = next;
    // NextRec moves on before the record is stored, so the next new file gets the next slot even
    // when Store never runs for this one.
    CfgSetDw(m_section, "NextRec", next + 1);
    return std::nullopt;
}

// The four numbers and the name of a record; false when a number is
// missing, which ends the records in use.
bool EditHistory::ReadRecord(int index, EditPlace* place, std::string* name) const
{
    int32_t line = 0;
    int32_t pos = 0;
    int32_t codePage = 0;
    int32_t top = 0;
    if (!QueryNumber(m_section, Name("FileLine", index), &line)
        || !QueryNumber(m_section, Name("FilePos", index), &pos)
        || !QueryNumber(m_section, Name("FileCp", index), &codePage)
        || !QueryNumber(m_section, Name("FileTop", index), &top))
        return false;
    // Negative stored numbers become 0 instead of wrapping to huge size_t values.
    place->cursor
        = { static_cast<size_t>(line < 0 ? 0 : line), static_cast<size_t>(pos < 0 ? 0 : pos) };
    place->top = static_cast<size_t>(top < 0 ? 0 : top);
    place->codePage = codePage;
    *name = QueryString(m_section, Name("FileName", index));
    return true;
}

void EditHistory::Store(const std::string& path, const EditPlace& place)
{
    // Without a section from Open there is nowhere to write.
    if (m_section == nullptr)
        return;
    // Values above INT32_MAX are stored as INT32_MAX so they fit the int32_t numbers that
    // ReadRecord reads back.
    auto number
        = [](size_t value) { return static_cast<int32_t>(value > INT32_MAX ? INT32_MAX : value); };
    CfgSetSz(m_section, Name("FileName", m_index).c_str(), path.c_str());
    CfgSetDw(m_section, Name("FilePos", m_index).c_str(), number(place.cursor.pos));
    CfgSetDw(m_section, Name("FileCp", m_index).c_str(), place.codePage);
    // ReadRecord treats a record as present only once all four numbers exist.
    CfgSetDw(m_section, Name("FileLine", m_index).c_str(), number(place.cursor.line));
    CfgSetDw(m_section, Name("FileTop", m_index).c_str(), number(place.top));
}

void EditHistory::LoadSearch(std::string* search, std::string* replace)
{
    // This handle is separate from any EditHistory's own section.
    CfgHandle section = CfgOpen(kSearchSection);
    *search = QueryString(section, "SearchString");
    *replace = QueryString(section, "ReplaceString");
    if (section != nullptr)
        CfgClose(section);
}

void EditHistory::StoreSearch(const std::string& search, const std::string& replace)
{
    CfgHandle section = CfgOpen(kSearchSection);
    // When the section cannot be opened, nothing is stored.
    if (section == nullptr)
        return;
    CfgSetSz(section, "SearchString", search.c_str());
    CfgSetSz(section, "ReplaceString", replace.c_str());
    CfgClose(section);
}
