#include "platform/TerminalCaps.h"

#include <cstdint>
#include <string_view>
#include <unistd.h>

// Last: term.h defines a macro for every capability's long name.
#include <term.h>

namespace {

bool StartsWith(const char* text, std::string_view prefix)
{
    return text != nullptr && std::string_view(text).starts_with(prefix);
}

TermFamily FamilyOf(const char* term)
{
    if (StartsWith(term, "linux"))
        return TermFamily::Linux;
    if (StartsWith(term, "rxvt"))
        return TermFamily::Rxvt;
    return TermFamily::Xterm;
}

// The string capability `name`, or null when the terminal lacks it
// (tigetstr says so with null, or with -1 for a name it does not know).
const char* FindStringCap(const char* name)
{
    const char* value = tigetstr(name);
    return value == nullptr || reinterpret_cast<intptr_t>(value) == -1 ? nullptr : value;
}

std::string StringCap(const char* name)
{
    const char* value = FindStringCap(name);
    return value != nullptr ? value : "";
}

// Fills `caps` from the loaded terminfo entry, keeping the fallbacks where
// the entry is silent.
void ReadTerminfo(TerminalCaps& caps)
{
    caps.altScreenOn = StringCap("smcup");
    caps.altScreenOff = StringCap("rmcup");
    if (std::string on = StringCap("smkx"); !on.empty()) {
        caps.keypadOn = on;
        caps.keypadOff = StringCap("rmkx");
    }
    caps.backgroundErase = tigetflag("bce") > 0;
    if (const char* shape = FindStringCap("Ss")) {
        caps.cursorUnderline = tiparm(shape, 3);
        caps.cursorBlock = tiparm(shape, 1);
    }
}

// The Linux console has no alternate screen, titles or clipboard, and sets
// the cursor size with its own private sequence.
void AdjustForLinux(TerminalCaps& caps)
{
    caps.cursorUnderline = "\x1b[?2c";
    caps.cursorBlock = "\x1b[?6c";
    caps.cursorDefault = "\x1b[?0c";
    caps.titles = false;
    caps.clipboard = false;
    caps.keyboardModes = false;
    caps.synchronizedOutput = false;
}

} // namespace

TerminalCaps TerminalCaps::ForTerm(const char* term)
{
    TerminalCaps caps;
    caps.family = FamilyOf(term);
    int error = 0;
    if (term != nullptr && *term != '\0' && setupterm(term, STDOUT_FILENO, &error) == 0) {
        ReadTerminfo(caps);
        del_curterm(cur_term);
    }
    if (caps.family == TermFamily::Linux)
        AdjustForLinux(caps);
    return caps;
}
