/*
 * Opens module 0 quietly in a directory; on any failure Instance() stays null, and the destructor
 * closes whatever is still open.
 */
#include "panels/LocalInstance.h"

LocalInstance::LocalInstance(const char* directory, uint32_t flags, VFilePanel* panel)
{
    if (PluginGet(0, &m_module) != 0 || m_module.VOpenPlugin == nullptr
        || m_module.VSetDirectory == nullptr)
        return;
    m_instance = m_module.VOpenPlugin(flags | kOpQuiet, 0, panel);
    // An instance that cannot enter the directory is closed again.
    if (m_instance != nullptr
        && m_module.VSetDirectory(m_instance, directory, flags | kOpQuiet) != 0)
        Close();
}

LocalInstance::~LocalInstance() { Close(); }

void LocalInstance::Close()
{
    if (m_instance != nullptr && m_module.VClosePlugin != nullptr)
        m_module.VClosePlugin(m_instance);
    m_instance = nullptr;
}
