// One statement (line) of a language file, read field by field from left to
// right. A reader that fails writes its message into the error sink given
// at construction and returns false.
#pragma once

#include "res/LangLexer.h"

#include <cstdint>
#include <string>
#include <vector>

// Sizes and positions in a language file are at most this many cells (and
// positions at least its negative): what a screen can hold. Windows are
// made at the size a file asks for, so a larger one would only eat memory.
inline constexpr int64_t kLangMaxSide = 1000;

class LangStatement {
public:
    explicit LangStatement(std::string& error)
        : m_error(error)
    { }

    // The line's tokens, filled by LangLexer::NextLine; reading restarts.
    std::vector<LangToken>& Start();
    const LangToken& First() const { return m_tokens.front(); }
    bool AtWord(const char* word) const;
    bool AtNumber() const;
    bool AtEnd() const { return m_next == m_tokens.size(); }
    void Skip() { ++m_next; }

    bool Number(const char* what, int64_t low, int64_t high, int64_t& value);
    bool Coord(const char* what, int64_t low, int32_t& value);
    bool Flags(uint32_t& flags);
    bool Text(const char* what, std::string& text);
    void OptionalText(std::string& text);
    bool Name(const char* what, std::string& name);
    // Fails when anything is left on the line.
    bool End();

    bool Fail(std::string message);

private:
    std::vector<LangToken> m_tokens;
    size_t m_next = 0;
    std::string& m_error;
};

// How a token is named in a message; a text may hold line breaks, so it is
// not quoted.
std::string Shown(const LangToken& token);
