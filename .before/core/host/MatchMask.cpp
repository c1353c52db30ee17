// Wildcard masks: "*" any run of characters, "?" one character, a comma
// between masks. Characters are whole UTF-8 sequences; a byte that is not
// valid UTF-8 counts as one character.
#include "platform/Text.h"
#include "vantor/Util.h"

#include <string_view>

namespace {

constexpr size_t kNone = std::string_view::npos;

bool IsMaskEnd(std::string_view masks, size_t pos)
{
    return pos == masks.size() || masks[pos] == ',';
}

// The character (its bytes) that starts at `pos`.
std::string_view CharAt(std::string_view text, size_t pos)
{
    // Every name of every listing goes through here: ASCII needs no decoding.
    if (pos < text.size() && static_cast<unsigned char>(text[pos]) < 0x80)
        return text.substr(pos, 1);
    return text.substr(pos, Text::Decode(text.substr(pos)).size);
}

// Where the character `wanted` next stands in `name`, from `pos` on.
size_t FindChar(std::string_view name, size_t pos, std::string_view wanted)
{
    for (; pos < name.size(); pos += CharAt(name, pos).size()) {
        if (CharAt(name, pos) == wanted)
            return pos;
    }
    return kNone;
}

// The text after a mask's "*" when the mask is "*" and ASCII text without
// "*" or "?" whose first character does not come back in it ("*.EXE").
// The search below matches such a mask exactly when the name ends with
// that text: a retry never skips a place where the text starts, because a
// partial match holds no other copy of its first character. Highlighting
// tries every name against lists of these masks.
std::string_view PlainSuffix(std::string_view masks, size_t pos)
{
    if (pos >= masks.size() || masks[pos] != '*')
        return {};
    size_t end = pos + 1;
    for (; !IsMaskEnd(masks, end); ++end) {
        char c = masks[end];
        bool plain = static_cast<unsigned char>(c) < 0x80 && c != '*' && c != '?';
        if (!plain || (end > pos + 1 && c == masks[pos + 1]))
            return {};
    }
    return masks.substr(pos + 1, end - pos - 1);
}

// Matches `name` against the mask at `pos` in `masks`. After a mismatch the
// search goes back to the last "*" with the name where it is, so every
// return to a "*" finds its next character further on, and the loop ends.
bool MatchOne(std::string_view name, std::string_view masks, size_t pos)
{
    if (std::string_view suffix = PlainSuffix(masks, pos); !suffix.empty())
        return name.ends_with(suffix);
    size_t at = 0;
    size_t star = kNone;
    while (true) {
        if (IsMaskEnd(masks, pos)) {
            if (at == name.size())
                return true;
            if (star == kNone)
                return false;
            pos = star;
        } else if (masks[pos] == '?') {
            if (at == name.size())
                return false;
            at += CharAt(name, at).size();
            ++pos;
        } else if (masks[pos] == '*') {
            star = pos;
            if (IsMaskEnd(masks, pos + 1))
                return true; // a trailing "*" takes the rest of the name
            // The character after "*" is taken literally, even "?" or "*".
            std::string_view wanted = CharAt(masks, pos + 1);
            size_t found = FindChar(name, at, wanted);
            if (found == kNone)
                return false;
            at = found + wanted.size();
            pos += 1 + wanted.size();
        } else {
            std::string_view wanted = CharAt(masks, pos);
            if (at < name.size() && CharAt(name, at) == wanted) {
                at += wanted.size();
                pos += wanted.size();
            } else if (star != kNone) {
                pos = star;
            } else {
                return false;
            }
        }
    }
}

} // namespace

int MatchMask(const char* name, const char* masks)
{
    if (name == nullptr || masks == nullptr || *name == '\0' || *masks == '\0')
        return 0;
    std::string_view list(masks);
    std::string_view text(name);
    for (size_t start = 0;;) {
        if (MatchOne(text, list, start))
            return 1;
        size_t comma = list.find(',', start);
        if (comma == kNone)
            return 0;
        start = comma + 1;
    }
}
