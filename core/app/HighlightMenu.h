// The highlighting table's editor and the association tables' editors.
#pragma once

#include "app/VTableMenu.h"
#include "panels/PanelHost.h"
#include "vantor/VDlg.h"

#include <vector>

// The dialog of one highlighting rule: its control 1151 opens the colour
// dialog for the rule's colour.
class VHighlightDlg : public VDlg {
public:
    int OnCommand(int code) override;

    uint8_t colour = 0;
};

class VHighlightMenu : public VTableMenu {
public:
    explicit VHighlightMenu(std::vector<HighlightEntry>& table)
        : m_table(table)
    { }

protected:
    int Count() const override { return static_cast<int>(m_table.size()); }
    std::string RowText(int index) const override;
    bool Edit(int index) override;
    bool Add(int at) override;
    void Remove(int index) override { m_table.erase(m_table.begin() + index); }

private:
    std::vector<HighlightEntry>& m_table;
};

class VAssocMenu : public VTableMenu {
public:
    explicit VAssocMenu(std::vector<AssocEntry>& table)
        : m_table(table)
    { }

protected:
    int Count() const override { return static_cast<int>(m_table.size()); }
    std::string RowText(int index) const override { return m_table[index].mask; }
    bool Edit(int index) override;
    bool Add(int at) override;
    void Remove(int index) override { m_table.erase(m_table.begin() + index); }

private:
    std::vector<AssocEntry>& m_table;
};

// The letters of a rule's conditions as its row shows them: A, R, H, S,
// C, E and D for a condition that must hold, "-" for any other.
std::string ConditionLetters(const HighlightEntry& entry);
// The marker byte for the first character typed (code page 437, where the
// panels draw markers), 0 for none or one the code page lacks.
uint8_t MarkerByte(std::string_view typed);
