/*
 * Text work of the command line: quoting names for the shell, expanding %f, %F and %%, recognising
 * "cd" or "chdir" and reading its argument as one shell word, resolving a path by its text, and
 * shortening the prompt path to half the line. The helpers in the anonymous namespace each serve
 * one public function: IsShellLiteral serves ShellQuoted, StartsWithWord and TrimBlanks serve
 * DirectoryChangeArgument, ShellUnquoted serves DirectoryChangeTarget, PathParts serves
 * ResolvePath, and FitColumns with Text's fit functions serves ShortenPromptPath. No function
 * keeps state; each works on its arguments alone.
 */
#include "app/PromptText.h"

#include "platform/Text.h"
#include "vantor/CodePage.h"

#include <algorithm>
#include <vector>

namespace {

// Characters no shell gives a meaning to anywhere in a word. Bytes from
// 0x80 up (UTF-8, or names in another encoding) are ordinary to the shell.
bool IsShellLiteral(unsigned char c)
{
    // The argument is unsigned so that bytes from 0x80 up compare as high values rather than
    // negative ones.
    if (c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    // '~', '=' and '#' are absent from this list, so names holding them get quoted.
    switch (c) {
    case '_':
    case '-':
    case '.':
    case '/':
    case ',':
    case ':':
    case '@':
    case '+':
    case '%': return true;
    default: return false;
    }
}

// Every byte up to and including the space counts, so tab, newline and NUL all end a word.
bool IsBlankOrControl(unsigned char c) { return c <= ' '; }

// `word` must be given in lower case, since only the ASCII letters of `text` are folded; the match
// must end the text or be followed by a blank, which is why "cdrom" is not "cd".
bool StartsWithWord(std::string_view text, std::string_view word)
{
    if (text.size() < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return text.size() == word.size() || IsBlankOrControl(text[word.size()]);
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlankOrControl(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlankOrControl(text.back()))
        text.remove_suffix(1);
    return text;
}

// Undoes the shell's quoting of one word; nothing when the text is not
// exactly one word (blanks outside quotes, or a quote left open).
std::optional<std::string> ShellUnquoted(std::string_view text)
{
    // Builds the unquoted word piece by piece, each quoting form handled in its own branch, with
    // `i` moved past whatever a branch consumed.
    std::string word;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\'') {
            // Inside single quotes nothing is special: the text up to the next quote is copied as
            // it stands.
            size_t end = text.find('\'', i + 1);
            if (end == std::string_view::npos)
                return std::nullopt;
            word.append(text.substr(i + 1, end - i - 1));
            i = end;
        } else if (c == '"') {
            // Inside double quotes a backslash escapes only ", \, $ and `; before any other
            // character the backslash itself is kept.
            for (++i; i < text.size() && text[i] != '"'; ++i) {
                bool escaped = text[i] == '\\' && i + 1 < text.size()
                    && std::string_view("\"\\$`").find(text[i + 1]) != std::string_view::npos;
                word += text[escaped ? ++i : i];
            }
            // The loop reached the end without a closing double quote.
            if (i >= text.size())
                return std::nullopt;
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
        } else if (IsBlankOrControl(c)) {
            return std::nullopt;
        } else {
            word += c;
        }
    }
    return word;
}

// Empty parts are dropped, so "/etc//ssh/" gives "etc" and "ssh"; the views point into the
// caller's text and are valid only while it lives.
std::vector<std::string_view> PathParts(std::string_view path)
{
    std::vector<std::string_view> parts;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        if (!part.empty())
            parts.push_back(part);
        if (slash == std::string_view::npos)
            break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

// Lays `text` into exactly `columns` columns: cut where it does not fit,
// padded with blanks where it ends early (a wide character that would be
// cut in half leaves a blank).
std::string FitColumns(std::string_view text, int columns, bool fromEnd)
{
    // A width of zero or less gives an empty string, not padding.
    if (columns <= 0)
        return {};
    // The fit reports the bytes taken and the columns they fill; when a wide character does not
    // fit, the columns come out one short and the padding below makes up the difference.
    Text::Fit fit = fromEnd ? Text::FitEnd(text, columns) : Text::FitStart(text, columns);
    // From the end, the last fit.bytes bytes are kept; from the start, the first.
    std::string out(fromEnd ? text.substr(text.size() - fit.bytes) : text.substr(0, fit.bytes));
    out.append(static_cast<size_t>(columns - fit.columns), ' ');
    return out;
}

} // namespace

std::string UpperCased(std::string text)
{
    // Upper-cases the bytes in place; an empty text is not passed on.
    if (!text.empty())
        UUpCase(text.data(), static_cast<int>(text.size()));
    return text;
}

std::string ShellQuoted(std::string_view text)
{
    // An empty name is not literal, so it comes out as ''.
    bool literal = !text.empty();
    for (unsigned char c : text)
        literal = literal && IsShellLiteral(c);
    if (literal)
        return std::string(text);
    std::string quoted = "'";
    // Each single quote closes the quoting, adds an escaped quote and opens it again: it's becomes
    // 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::string ExpandCommand(std::string_view text, const Expansion& expansion)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // At the end `next` is NUL, so a trailing lone "%" falls into the copy branch.
        char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (text[i] != '%' || (next != 'f' && next != 'F' && next != '%')) {
            out += text[i];
            continue;
        }
        // Steps over the letter, so "%%f" gives "%f" and the "f" is not read as a second sequence.
        ++i;
        if (next == 'f')
            out += expansion.name;
        else if (next == 'F')
            out += expansion.path;
        else
            out += '%';
    }
    return out;
}

std::optional<std::string> DirectoryChangeArgument(std::string_view line)
{
    // Only leading blanks are removed here; the argument's trailing blanks go in TrimBlanks below.
    while (!line.empty() && IsBlankOrControl(line.front()))
        line.remove_prefix(1);
    for (std::string_view word : { std::string_view("cd"), std::string_view("chdir") }) {
        if (StartsWithWord(line, word))
            return std::string(TrimBlanks(line.substr(word.size())));
    }
    return std::nullopt;
}

std::string DirectoryChangeTarget(std::string_view argument, std::string_view home)
{
    std::string target(argument);
    // Unquoting is tried only when a quote or backslash is present; when the argument is not one
    // word, as in "'open", it stays as typed.
    if (argument.find_first_of("'\"\\") != std::string_view::npos) {
        if (std::optional<std::string> word = ShellUnquoted(argument))
            target = *word;
    }
    // A quoted "~" is a name, as in the shell.
    bool tilde = !argument.empty() && argument.front() == '~';
    // "~/src" becomes home + "/src", "~" and an empty argument become home alone; "~other" is left
    // as it is.
    if (target.empty() || (tilde && (target == "~" || target.starts_with("~/"))))
        target = std::string(home) + (target.size() > 1 ? target.substr(1) : "");
    return target;
}

std::string ResolvePath(std::string_view base, std::string_view target)
{
    std::vector<std::string_view> parts;
    // An absolute target ignores `base` altogether.
    if (target.empty() || target.front() != '/')
        parts = PathParts(base);
    for (std::string_view part : PathParts(target)) {
        if (part == "..") {
            // ".." at the root stays at the root, so "/a" with "../../.." gives "/".
            if (!parts.empty())
                parts.pop_back();
        } else if (part != ".") {
            parts.push_back(part);
        }
    }
    std::string path;
    for (std::string_view part : parts)
        path.append("/").append(part);
    // No parts left means the root.
    return path.empty() ? "/" : path;
}

PromptPathView ShortenPromptPath(std::string_view path, int width)
{
    // On an 80-column line half is 40: a path of 39 columns is shown whole, one of 40 is
    // shortened.
    int half = width / 2;
    int columns = Text::Width(path);
    if (columns < half)
        return { std::string(path), columns };
    // With eight columns or fewer there is no room for the shortened form; half is at most 4 and
    // is filled with blanks, clamped at zero for a negative width.
    if (width <= 8)
        return { std::string(static_cast<size_t>(std::max(half, 0)), ' '), std::max(half, 0) };
    // The head is 3 columns and "... " is 4, so a tail of half - 7 fills exactly half: 3 + 4 + 33
    // = 40. For width 10 the tail width is -2 and empty, and the final fit cuts "/us... " to
    // "/us..".
    std::string shown = FitColumns(path, 3, false) + "... " + FitColumns(path, half - 7, true);
    return { FitColumns(shown, half, false), half };
}
