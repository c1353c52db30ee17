// LocalInstance: a private instance of module 0 in a directory, opened
// quietly for the panel's own use: for a module that shows a local
// directory but lacks an operation, and to list a temporary directory.
#pragma once

#include "vantor/Plugin.h"

class VFilePanel;

class LocalInstance {
public:
    // Opens the instance in `directory` with `flags` and the quiet bit;
    // Instance() is null when that failed.
    LocalInstance(const char* directory, uint32_t flags, VFilePanel* panel);
    ~LocalInstance();
    LocalInstance(const LocalInstance&) = delete;
    LocalInstance& operator=(const LocalInstance&) = delete;

    const PluginRecord& Module() const { return m_module; }
    VInstance Instance() const { return m_instance; }

private:
    void Close();

    PluginRecord m_module {};
    VInstance m_instance = nullptr;
};
