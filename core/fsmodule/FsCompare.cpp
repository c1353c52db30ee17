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

// A module's record as FsCompareEntries reads it.
class RecordView {
public:
    explicit RecordView(const FileEntry& entry)
        : m_entry(entry)
    { }
    const char* NameText() const { return OrEmpty(m_entry.name); }
    int64_t ModificationTime() const { return m_entry.modificationTime; }
    int64_t AccessTime() const { return m_entry.accessTime; }
    int64_t CreationTime() const { return m_entry.creationTime; }
    uint64_t FileSize() const { return m_entry.FileSize(); }
    uint64_t PackedSize() const { return m_entry.PackedSize(); }
    const char* Description() const { return OrEmpty(m_entry.description); }
    const char* SecondText() const { return OrEmpty(m_entry.secondText); }

private:
    const FileEntry& m_entry;
};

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

int FsCompareExtensions(const char* first, const char* second)
{
    return CompareFolded(Extension(first), Extension(second));
}

int FsCompare(const FileEntry* first, const FileEntry* second, int mode)
{
    if (first == nullptr || second == nullptr)
        return 0;
    return FsCompareEntries(RecordView(*first), RecordView(*second), mode);
}
