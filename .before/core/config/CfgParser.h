// Reads the text of a configuration file into a document.
//
// The file is outside input that people edit by hand: a line that cannot be
// read is skipped and reported, and reading goes on with the next line, so a
// damaged file loses no more than its bad lines.
#pragma once

#include "config/CfgDocument.h"

#include <cstddef>
#include <string>
#include <string_view>

class CfgParser {
public:
    struct Result {
        CfgDocument document;
        size_t problems = 0; // lines that could not be read
        size_t firstLine = 0; // where the first problem is, 1-based
        std::string firstProblem; // what it is
    };

    static Result Parse(std::string_view text);

private:
    class Scanner;

    void Line(std::string_view line);
    // True when the line was the version line, good or bad.
    bool VersionLine(std::string_view line);
    const char* SectionLine(Scanner& scanner);
    const char* ValueLine(Scanner& scanner);
    void Problem(const char* what);

    Result m_result;
    CfgSectionData* m_section = nullptr;
    size_t m_line = 0;
    bool m_sawVersion = false;
    bool m_unknownVersion = false;
};
