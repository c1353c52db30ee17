/*
 * Supplies the built-in highlight groups and moves highlight tables between a colour scheme's
 * section and memory. Each entry's seven conditions are packed two bits apiece into one "HAttr"
 * number, in kPackOrder's order rather than the enum's. Mask, colour and prefix go under their own
 * numbered keys.
 */
#include "app/Highlights.h"

#include "app/ConfigSection.h"
#include "app/PromptText.h"

#include <string>

namespace {

// Condition indexes of HighlightEntry, in the order "HAttr%d" packs them.
enum ConditionIndex { kArchive, kReadOnly, kHidden, kDirectory, kSystem, kCompressed, kEncrypted };
// Pair n holds condition kPackOrder[n]: pair 3 (bits 6-7) is system and pair 4 (bits 8-9) is
// directory, the reverse of the enum's order.
constexpr int kPackOrder[HighlightEntry::kConditions]
    = { kArchive, kReadOnly, kHidden, kSystem, kDirectory, kCompressed, kEncrypted };

// Besides the program extensions of other systems, the scripts and
// self-contained programs a Linux user runs.
constexpr const char* kProgramMasks = "*.EXE,*.COM,*.CMD,*.BAT,*.SH,*.BASH,*.ZSH,*.KSH,*.CSH,"
                                      "*.RUN,*.APPIMAGE,*.PL,*.PY";
constexpr uint8_t kProgramColour = 0x1A;
constexpr uint8_t kDirectoryColour = 0x1F;

std::string Key(const char* prefix, int index) { return prefix + std::to_string(index); }

} // namespace

std::vector<HighlightEntry> BuiltinHighlights()
{
    HighlightEntry programs;
    programs.mask = kProgramMasks;
    programs.colour = kProgramColour;
    HighlightEntry directories;
    directories.mask = "*";
    directories.colour = kDirectoryColour;
    directories.conditions[kDirectory] = HighlightEntry::Set;
    directories.prefix = '/';
    return { programs, directories };
}

uint32_t PackConditions(const HighlightEntry& entry)
{
    uint32_t packed = 0;
    for (int bit = 0; bit < HighlightEntry::kConditions; ++bit)
        packed |= uint32_t(entry.conditions[kPackOrder[bit]] & 3) << (2 * bit);
    return packed;
}

// A pair of bits holding 3 means nothing: it is read as "either".
void UnpackConditions(uint32_t packed, HighlightEntry& entry)
{
    for (int bit = 0; bit < HighlightEntry::kConditions; ++bit) {
        uint8_t condition = (packed >> (2 * bit)) & 3;
        entry.conditions[kPackOrder[bit]]
            = condition == 3 ? uint8_t { HighlightEntry::Either } : condition;
    }
}

std::vector<HighlightEntry> LoadHighlights(CfgHandle scheme)
{
    int32_t count = -1;
    // Only a key that cannot be read as a number falls back to the built-ins; a stored count of 0
    // gives an empty table.
    if (CfgQueryDw(scheme, "Highlights", &count) != 0)
        return BuiltinHighlights();
    // Read again through ReadCount to clamp it to 0..kMaxStoredItems.
    count = ReadCount(scheme, "Highlights");
    std::vector<HighlightEntry> table(count);
    for (int i = 0; i < count; ++i) {
        HighlightEntry& entry = table[i];
        entry.mask = UpperCased(ReadSz(scheme, Key("HMask", i).c_str(), ""));
        // Colour and prefix keep only their low byte.
        entry.colour = ReadDw(scheme, Key("HColor", i).c_str(), 0) & 0xFF;
        entry.prefix = ReadDw(scheme, Key("HExtra", i).c_str(), 0) & 0xFF;
        UnpackConditions(ReadDw(scheme, Key("HAttr", i).c_str(), 0), entry);
    }
    return table;
}

void StoreHighlights(CfgHandle scheme, const std::vector<HighlightEntry>& table)
{
    CfgSetDw(scheme, "Highlights", static_cast<int32_t>(table.size()));
    for (int i = 0; i < static_cast<int>(table.size()); ++i) {
        const HighlightEntry& entry = table[i];
        CfgSetSz(scheme, Key("HMask", i).c_str(), entry.mask.c_str());
        CfgSetDw(scheme, Key("HColor", i).c_str(), entry.colour);
        CfgSetDw(scheme, Key("HExtra", i).c_str(), entry.prefix);
        // The packed value fits in 14 bits, so the cast to int32_t keeps it unchanged.
        CfgSetDw(scheme, Key("HAttr", i).c_str(), static_cast<int32_t>(PackConditions(entry)));
    }
}
