/*
 * Owns one open configuration handle and closes it once; the free functions give typed reads that
 * return a fallback.
 */
#include "app/ConfigSection.h"

#include <algorithm>
#include <utility>

// The source is left null, so only one destructor closes the handle.
ConfigSection::ConfigSection(ConfigSection&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr))
{ }

ConfigSection& ConfigSection::operator=(ConfigSection&& other) noexcept
{
    // Without the self-check, Close would shut the very handle about to be kept.
    if (this != &other) {
        Close();
        m_handle = std::exchange(other.m_handle, nullptr);
    }
    return *this;
}

void ConfigSection::Open(const std::string& name)
{
    Close();
    m_handle = CfgOpen(name.c_str());
}

void ConfigSection::Close()
{
    if (m_handle != nullptr)
        CfgClose(m_handle);
    m_handle = nullptr;
}

int32_t ConfigSection::Dw(const char* name, int32_t fallback) const
{
    return ReadDw(m_handle, name, fallback);
}

std::string ConfigSection::Sz(
    const char* name, const std::string& fallback, uint32_t maxBytes) const
{
    return ReadSz(m_handle, name, fallback, maxBytes);
}

int32_t ReadDw(CfgHandle section, const char* name, int32_t fallback)
{
    int32_t value = fallback;
    // The query's result is ignored; `value` already holds the fallback.
    CfgQueryDw(section, name, &value);
    return value;
}

std::string ReadSz(
    CfgHandle section, const char* name, const std::string& fallback, uint32_t maxBytes)
{
    // One byte beyond maxBytes leaves room for the terminator; with 511 the buffer is 512 bytes.
    std::string buffer(maxBytes + 1, '\0');
    if (CfgQuerySz(section, name, buffer.data(), maxBytes + 1) != 0)
        return fallback;
    // Cut at the first NUL, dropping the zero padding.
    buffer.resize(buffer.find('\0'));
    return buffer;
}

int32_t ReadCount(CfgHandle section, const char* name)
{
    return std::clamp(ReadDw(section, name, 0), 0, kMaxStoredItems);
}
