// VTableMenu: a pop-up menu that edits a table in place, one row per entry
// and an empty place at the end. Insert adds an entry before the current
// row (on the empty place: at the end), Enter edits the entry under the
// cursor (on the empty place it adds one), Delete removes it at once; the
// hint for these keys stands in the bottom frame row. Subclasses say what
// the table is.
#pragma once

#include "res/ResIds.h"
#include "ui/VMenu.h"

#include <string>

class VTableMenu : public VMenu {
public:
    int Paint() override;
    int OnKey(KeyEvent key) override;

    // Builds the menu, centred, `width` columns wide, and runs it until Esc.
    void Run(StringId title, int width);

protected:
    virtual int Count() const = 0;
    virtual std::string RowText(int index) const = 0;
    // Asks for the entry's new values; true when it changed.
    virtual bool Edit(int index) = 0;
    // Asks for a new entry and puts it before entry `at` (Count(): at the
    // end); true when one was added.
    virtual bool Add(int at) = 0;
    virtual void Remove(int index) = 0;

private:
    int CurrentEntry() { return GetCurrent() >= 0 && GetCurrent() < Count() ? GetCurrent() : -1; }
    // Rows and entries again, values 1, 2, ... (0 for the empty place).
    void Refill(int current);
};
