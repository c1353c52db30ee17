#include "panels/PanelHost.h"

namespace {
PanelHost* g_host = nullptr;
}

PanelHost* PanelHost::Get() { return g_host; }

void PanelHost::Set(PanelHost* host) { g_host = host; }

PanelSettings::PanelSettings()
{
    for (int k = 0; k < static_cast<int>(viewModes.size()); ++k)
        viewModes[k] = DefaultViewMode(k);
}
