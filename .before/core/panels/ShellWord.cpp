#include "panels/ShellWord.h"

#include "vantor/Fs.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Characters no shell gives a meaning to anywhere in a word. Bytes from
// 0x80 up (UTF-8, or names in another encoding) are ordinary to the shell.
bool IsLiteral(unsigned char c)
{
    return c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
        || std::strchr("_-./,:@+%", c) != nullptr;
}

// Inside double quotes these still mean something to the shell.
bool IsSpecialInDoubleQuotes(char c) { return c == '"' || c == '\\' || c == '$' || c == '`'; }

bool StartsLikeProgram(const std::string& path)
{
    int fd = FsOpen(path.c_str(), kFsOpenExisting | kFsRead, 0);
    if (fd < 0)
        return false;
    char start[4] = {};
    int got = FsRead(fd, start, sizeof start);
    FsClose(fd);
    return (got == 4
               && std::memcmp(start,
                      "\x7f"
                      "ELF",
                      4)
                   == 0)
        || (got >= 2 && start[0] == '#' && start[1] == '!');
}

} // namespace

std::string ShellWord(std::string_view text)
{
    bool literal = !text.empty();
    bool doubleQuotable = true;
    for (char c : text) {
        literal = literal && IsLiteral(static_cast<unsigned char>(c));
        doubleQuotable = doubleQuotable && !IsSpecialInDoubleQuotes(c) && c != '!';
    }
    if (literal)
        return std::string(text);
    if (doubleQuotable)
        return "\"" + std::string(text) + "\"";
    std::string word = "'";
    for (char c : text)
        word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// The mode bits are not among the attributes the file services list, so
// they are read here; the contents go through the file services, which
// never wait on a FIFO or a device.
bool IsProgramFile(const std::string& path)
{
    struct stat info { };
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || !(info.st_mode & S_IXUSR))
        return false;
    return StartsLikeProgram(path);
}
