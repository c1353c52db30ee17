// A section of the configuration store held open for as long as the object
// lives, and typed reads that keep a default.
//
// Every read takes the default in hand: a value that is missing, of another
// type or too long leaves it. A section that could not be opened (no store)
// reads defaults and writes nothing.
#pragma once

#include "vantor/Cfg.h"

#include <cstdint>
#include <string>

class ConfigSection {
public:
    ConfigSection() = default;
    explicit ConfigSection(const std::string& name) { Open(name); }
    ~ConfigSection() { Close(); }
    ConfigSection(const ConfigSection&) = delete;
    ConfigSection& operator=(const ConfigSection&) = delete;
    ConfigSection(ConfigSection&& other) noexcept;
    ConfigSection& operator=(ConfigSection&& other) noexcept;

    // Opens (creating) the section, closing the one held before.
    void Open(const std::string& name);
    void Close();
    CfgHandle Handle() const { return m_handle; }

    int32_t Dw(const char* name, int32_t fallback) const;
    // A text of at most `maxBytes` bytes; longer ones count as missing.
    std::string Sz(const char* name, const std::string& fallback, uint32_t maxBytes = 511) const;

    void SetDw(const char* name, int32_t value) const { CfgSetDw(m_handle, name, value); }
    void SetSz(const char* name, const std::string& value) const
    {
        CfgSetSz(m_handle, name, value.c_str());
    }

private:
    CfgHandle m_handle = nullptr;
};

// The same reads on a bare handle.
int32_t ReadDw(CfgHandle section, const char* name, int32_t fallback);
std::string ReadSz(
    CfgHandle section, const char* name, const std::string& fallback, uint32_t maxBytes = 511);

// Counts read from the store bound the loops that read the numbered values,
// so a damaged count cannot make the program read for minutes.
inline constexpr int32_t kMaxStoredItems = 4096;
int32_t ReadCount(CfgHandle section, const char* name);
