// Turns a document into the text of a configuration file.
//
// The text is valid UTF-8 with no control characters but line ends: bytes of
// a string or name that are not printable characters are written as escapes,
// so any value survives a save and a later read unchanged.
#pragma once

#include "config/CfgDocument.h"

#include <string>

class CfgWriter {
public:
    static std::string Write(const CfgDocument& document);

private:
    explicit CfgWriter(std::string& out)
        : m_out(out)
    { }

    void Section(const CfgSectionData& section);
    void Value(const CfgSectionData::Entry& entry);
    void Name(std::string_view name);
    void Quoted(std::string_view text);
    void Hex(std::string_view data);

    std::string& m_out;
};
