/*
 * Builds the credits pages as byte strings in code page 437. The logo comes from an ASCII drawing
 * mapped by FromDrawing, most other pages from Headed, and a few are one plain line. CreditsPages
 * fixes their order, which the tests check by index.
 */
#include "app/CreditsPages.h"

#include <initializer_list>

namespace {

// The rule byte, used both for the logo's '-' row and for the rules under headings; the tests
// compare rules with this same byte.
constexpr char kLine = '\xC4';

// The logo as drawn here: "#" a full block, "^" its upper half, "_" its
// lower half, "-" a horizontal line.
// clang-format off
constexpr const char* kLogo[] = {
    "#   #  _^^_  #_  #  ^^#^^  _^^_  #^^_ ",
    "#   #  #__#  # ^_#    #    #  #  #__^ ",
    "^_ _^  #  #  #   #    #    #  #  # ^_ ",
    "  ^    ^  ^  ^   ^    ^     ^^   ^   ^",
    "--------------------------------------",
};
// clang-format on

char FromDrawing(char c)
{
    // Spaces and any other character pass through unchanged.
    switch (c) {
    case '#': return '\xDB';
    case '^': return '\xDF';
    case '_': return '\xDC';
    case '-': return kLine;
    default: return c;
    }
}

std::string Logo()
{
    std::string page;
    for (const char* line : kLogo) {
        // Lines are joined with LF and no LF follows the last, so splitting gives exactly the five
        // drawing rows.
        if (!page.empty())
            page += '\n';
        for (const char* c = line; *c != '\0'; ++c)
            page += FromDrawing(*c);
    }
    return page;
}

// A heading, a rule as long as it, an empty line and the credit lines.
std::string Headed(const std::string& heading, std::initializer_list<const char*> lines)
{
    // The rule's length counts the heading's bytes, which match its columns for these ASCII
    // headings.
    std::string page = heading + "\n" + std::string(heading.size(), kLine) + "\n";
    // Each line brings its own leading LF, so the first one makes the empty line after the rule:
    // Headed("A:", {"x"}) gives the lines "A:", the rule, "" and "x".
    for (const char* line : lines)
        page += std::string("\n") + line;
    return page;
}

} // namespace

std::vector<std::string> CreditsPages()
{
    return {
        Logo(),
        Headed("Main code, ideas:", { "the Vantor maintainers", "and everyone who sent a patch" }),
        Headed("Ideas, support:",
            { "the Vantor maintainers", "everyone who told us what got in the way" }),
        Headed("Terminal code, some ideas:",
            { "libvterm: the screen behind the panels",
                "ncurses' terminfo: what each terminal can do" }),
        Headed("Web site design:", { "the Vantor maintainers", "plain text, like the program" }),
        "Others:",
        Headed("Translation to German, testing:",
            { "the Vantor maintainers", "LangEnglish.lng is waiting for translators" }),
        Headed("Beta testers:",
            { "everyone who ran it on their own files", "over SSH, on slow links",
                "in xterm and kitty", "in tmux and screen", "and on the Linux console" }),
        Headed("Beta testers:",
            { "everyone who filed an issue", "with the steps to repeat it",
                "and the screen it showed", "and stayed to try the fix" }),
        Headed("Special thanks to:",
            { "utf8proc: Unicode in every cell", "glibc's iconv: the code pages",
                "libvterm: a terminal inside the terminal",
                "ncurses' terminfo: the terminals' own words" }),
        Headed("Hello to:",
            { "zip and unzip", "gzip and bzip2", "rar, unrar and 7z", "arj and unace" }),
        Headed("Hello to:", { "GoogleTest", "Debian, where every library came from" }),
        "End of hellos ;]",
        "Now you must return to the Vantor",
    };
}
