// The clipboard: a text buffer of the process, also sent to the terminal's
// clipboard (OSC 52) while the console is taken. Text copied in other
// programs reaches us as bracketed paste, not through here.
#include "platform/ConsoleCore.h"
#include "platform/KeError.h"
#include "vantor/Console.h"
#include "vantor/Util.h"

#include <climits>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <string>

namespace {

std::mutex g_mutex;
std::optional<std::string> g_text; // empty until the first ClipBrdPut

} // namespace

int ClipBrdPut(const char* text, int length)
{
    if (length < 0 || length == INT_MAX || (text == nullptr && length > 0)) {
        KeSetError(KeErr::InvalidParameter);
        return -1;
    }
    // A text clipboard ends its text at the first NUL.
    std::string_view view(text != nullptr ? text : "", static_cast<size_t>(length));
    view = view.substr(0, view.find('\0'));
    try {
        std::lock_guard lock(g_mutex);
        g_text.emplace(view);
    } catch (const std::bad_alloc&) {
        KeSetError(KeErr::NotEnoughMemory);
        return -1;
    }
    ConSetClipboard(view.data(), view.size());
    KeSetError(KeErr::Success);
    return 0;
}

int ClipBrdGet(char* buffer, int size)
{
    if (size < 0 || (buffer == nullptr && size > 0)) {
        KeSetError(KeErr::InvalidParameter);
        return 0;
    }
    std::lock_guard lock(g_mutex);
    KeSetError(KeErr::Success);
    if (!g_text)
        return -1;
    // The text and its NUL; a buffer too small gets the first bytes only.
    size_t needed = g_text->size() + 1;
    if (size > 0)
        std::memcpy(buffer, g_text->c_str(), std::min(needed, static_cast<size_t>(size)));
    return static_cast<int>(needed);
}
