// Splits the text of a language file into lines of tokens: bare words and
// quoted texts, with comments, blank lines and escapes dealt with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct LangToken {
    enum class Kind { Word, Text };
    Kind kind = Kind::Word;
    std::string value; // a word as written, or a text with its escapes resolved
};

class LangLexer {
public:
    explicit LangLexer(std::string_view text);

    // Moves to the next line that holds tokens. False at the end of the text
    // and on a malformed line; Failed() tells the two apart.
    bool NextLine(std::vector<LangToken>& tokens);
    // The number of the line last read, counting from 1.
    int Line() const { return m_line; }
    bool Failed() const { return !m_error.empty(); }
    const std::string& Error() const { return m_error; }

private:
    bool Tokenize(std::string_view line, std::vector<LangToken>& tokens);
    bool ReadText(std::string_view line, size_t& pos, std::string& text);
    bool ReadEscape(char code, std::string& text);
    bool Fail(std::string message);

    std::string_view m_rest;
    int m_line = 0;
    std::string m_error;
};
