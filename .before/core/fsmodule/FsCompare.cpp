// The order runs in every sort of a panel, so names are compared in place:
// plain ASCII without decoding, anything else one character at a time.
#include "fsmodule/FsCompare.h"

#include "platform/Text.h"

#include <cstring>
#include <string_view>

namespace {

// A byte that is not valid UTF-8 sorts after every character.
constexpr char32_t kInvalidBase = 0x110000;

// One character of a name, upper-cased, and the bytes it takes.
struct Folded {
    char32_t key;
    size_t size;
};

char32_t AsciiUpper(unsigned char byte)
{
    return byte >= 'a' && byte <= 'z' ? byte - ('a' - 'A') : byte;
}

Folded FoldAt(const char* text)
{
    auto byte = static_cast<unsigned char>(*text);
    if (byte < 0x80)
        return { AsciiUpper(byte), 1 };
    Text::Char ch = Text::Decode(std::string_view(text, strnlen(text, 4)));
    return { ch.valid ? Text::Upper(ch.ch) : kInvalidBase + byte, ch.size };
}

// Characters in UTF-8 order as their code points; every byte that is not
// UTF-8 after them as a lead byte UTF-8 never uses and the byte itself.
void AppendKey(std::string& out, char32_t key)
{
    if (key >= kInvalidBase) {
        out += '\xF8';
        out += static_cast<char>(key - kInvalidBase);
        return;
    }
    char utf8[4];
    out.append(utf8, Text::Encode(key, utf8));
}

int Sign(auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); }

// Upper-cased characters only: two names that differ just in case are equal.
int CompareFolded(const char* a, const char* b)
{
    while (*a != '\0' && *b != '\0') {
        Folded left = FoldAt(a);
        Folded right = FoldAt(b);
        if (left.key != right.key)
            return Sign(left.key, right.key);
        a += left.size;
        b += right.size;
    }
    return Sign(*a != '\0', *b != '\0');
}

const char* OrEmpty(const char* text) { return text != nullptr ? text : ""; }

// The text after the last "."; a dot that starts the name begins no
// extension (".bashrc" has none).
const char* Extension(const char* name)
{
    const char* dot = strrchr(name, '.');
    return dot != nullptr && dot != name ? dot + 1 : "";
}

// The key of the sort mode alone; 0 where it does not tell the entries apart.
int CompareKeys(const FileEntry& a, const FileEntry& b, int mode)
{
    switch (mode) {
    case 2: return CompareFolded(Extension(OrEmpty(a.name)), Extension(OrEmpty(b.name)));
    case 3: return Sign(a.modificationTime, b.modificationTime);
    case 4: return Sign(a.accessTime, b.accessTime);
    case 5: return Sign(a.creationTime, b.creationTime);
    case 6: return Sign(a.FileSize(), b.FileSize());
    case 7: return Sign(a.PackedSize(), b.PackedSize());
    case 8: return FsCompareNames(OrEmpty(a.description), OrEmpty(b.description));
    case 9: return FsCompareNames(OrEmpty(a.secondText), OrEmpty(b.secondText));
    default: return 0;
    }
}

bool IsSortMode(int mode) { return mode >= 1 && mode <= 9; }

} // namespace

int FsCompareNames(const char* first, const char* second)
{
    int folded = CompareFolded(first, second);
    return folded != 0 ? folded : Sign(strcmp(first, second), 0);
}

void FsAppendFolded(std::string& out, const char* name)
{
    for (const char* at = name; *at != '\0';) {
        Folded folded = FoldAt(at);
        AppendKey(out, folded.key);
        at += folded.size;
    }
}

int FsCompare(const FileEntry* first, const FileEntry* second, int mode)
{
    if (first == nullptr || second == nullptr || !IsSortMode(mode))
        return 0;
    int byKey = CompareKeys(*first, *second, mode);
    return byKey != 0 ? byKey : FsCompareNames(OrEmpty(first->name), OrEmpty(second->name));
}
