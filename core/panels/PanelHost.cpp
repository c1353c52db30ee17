#include "panels/PanelHost.h"

namespace {
PanelHost* g_host = nullptr;
}

PanelHost* PanelHost::Get() { return g_host; }

void PanelHost::Set(PanelHost* host) { g_host = host; }

const PanelSettings& PanelHost::CurrentSettings()
{
    static const PanelSettings defaults;
    return g_host != nullptr ? g_host->Settings() : defaults;
}

PanelSettings::PanelSettings()
{
    for (int k = 0; k < static_cast<int>(viewModes.size()); ++k)
        viewModes[k] = DefaultViewMode(k);
}
