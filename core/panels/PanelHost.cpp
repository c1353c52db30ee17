/*
 * Holds the registered PanelHost in one file-level pointer that the static calls read. With none
 * set, settings come from a default-constructed PanelSettings, and View and Edit show a "not
 * available" message box and return -1. The base ViewFile and EditFile do the same, so a host that
 * does not override them also gives -1.
 */
#include "panels/PanelHost.h"

#include "panels/PanelText.h"
#include "panels/VFilePanel.h"
#include "res/ResText.h"
#include "vantor/VMsgBox.h"

namespace {

PanelHost* g_host = nullptr;

int NotAvailable()
{
    std::string text = ResText(kStrNotAvailable);
    VMessageBox(nullptr, VRec(-1, -1, 40, 4), "", text.c_str(), VMsgBox::kOk, VMsgBox::kOk,
        VMsgBox::kCentred);
    return -1;
}

} // namespace

PanelHost* PanelHost::Get() { return g_host; }

void PanelHost::Set(PanelHost* host) { g_host = host; }

bool PanelHost::IsActivePanel(const VPanel* panel) const
{
    const VPanel* active = ActivePanel();
    return active != nullptr && active == panel;
}

const PanelSettings& PanelHost::CurrentSettings()
{
    // Built once on first use and kept for the rest of the program, so the reference handed out
    // with no host stays valid.
    static const PanelSettings defaults;
    return g_host != nullptr ? g_host->Settings() : defaults;
}

PanelSettings::PanelSettings()
{
    for (int k = 0; k < static_cast<int>(viewModes.size()); ++k)
        viewModes[k] = DefaultViewMode(k);
}

int PanelHost::ViewFile(const char*) { return NotAvailable(); }

int PanelHost::EditFile(const char*) { return NotAvailable(); }

int PanelHost::View(const char* path) { return g_host ? g_host->ViewFile(path) : NotAvailable(); }

int PanelHost::Edit(const char* path) { return g_host ? g_host->EditFile(path) : NotAvailable(); }
