// Text work of the command line that needs no window: shell quoting, the
// %f/%F expansion, recognising the built-in directory change and resolving
// its argument, and the shortened prompt path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The text upper-cased without changing its byte length (masks and names
// are compared that way).
std::string UpperCased(std::string text);

// The text as one shell word: unchanged when it holds only characters the
// shell takes literally, else in single quotes (a quote inside becomes '\'').
std::string ShellQuoted(std::string_view text);

// What %f and %F stand for: the name under the active panel's cursor and
// its full path, both already quoted for the shell; empty when there is no
// such file.
struct Expansion {
    std::string name;
    std::string path;
};

// %f, %F and %% replaced; a percent sign before any other character, or at
// the end, stays as it is.
std::string ExpandCommand(std::string_view text, const Expansion& expansion);

// The argument of a built-in directory change ("cd" or "chdir", any case,
// after leading blanks and controls), or nothing when the line is another
// command. "cd" alone and "cd" followed by blanks give an empty argument.
std::optional<std::string> DirectoryChangeArgument(std::string_view line);

// The directory an argument of "cd" names: quotes and backslashes undone as
// the shell would for a single word, "~" at the start made the home
// directory, an empty argument the home directory. Relative paths stay
// relative; `home` is what "~" stands for.
std::string DirectoryChangeTarget(std::string_view argument, std::string_view home);

// `target` taken from directory `base`: "." and ".." parts resolved by the
// text (as the shell's cd does), no "/" at the end except for the root.
std::string ResolvePath(std::string_view base, std::string_view target);

// How the prompt path is shown in a line `width` columns wide: whole when it
// is narrower than half the line, else (on a line of more than 8 columns)
// its first three columns, "...", a blank and its last width / 2 - 7 columns,
// so that the ">" after it stands at the middle. `columns` is where ">" goes.
struct PromptPathView {
    std::string text;
    int columns = 0;
};
PromptPathView ShortenPromptPath(std::string_view path, int width);
