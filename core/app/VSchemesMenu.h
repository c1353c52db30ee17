// VSchemesMenu: the named colour schemes, the current one checked. Enter
// chooses a scheme; Insert names a new one (the menu then ends with
// kNewScheme and the name in NewName()); Delete takes a name other than the
// current one off the list, at once (its section stays in the store).
#pragma once

#include "ui/VMenu.h"

#include <string>
#include <vector>

class VSchemesMenu : public VMenu {
public:
    static constexpr int kNewScheme = -2;

    VSchemesMenu(std::vector<std::string>& names, std::string current)
        : m_names(names)
        , m_current(std::move(current))
    { }

    int Paint() override;
    int OnKey(KeyEvent key) override;

    // Builds the menu, runs it and destroys it: the scheme chosen, kNewScheme
    // or -1.
    int Run();
    const std::string& NewName() const { return m_newName; }
    // Set when Delete changed the list.
    bool Changed() const { return m_changed; }

private:
    void Refill(int current);
    void AskNewName();
    void RemoveCurrent();

    std::vector<std::string>& m_names;
    std::string m_current;
    std::string m_newName;
    bool m_changed = false;
};
