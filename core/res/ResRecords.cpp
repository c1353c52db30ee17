/*
 * Turns parsed language-file dialogs and menus into malloc-owned C records and frees them again.
 * Builders take zeroed storage from calloc, copy the numbers and texts, and on any failed
 * allocation pass the half-built record to the matching free function, which copes with null
 * pointers and unfilled slots. Empty texts become null, not empty strings. Submenus are built and
 * freed recursively, one ResMenu per level.
 */
#include "res/ResRecords.h"

#include <cstdlib>
#include <cstring>

namespace {

template<typename T>
bool AllocArray(size_t count, T*& array)
{
    // calloc: a half-built array frees cleanly, its unset pointers are null.
    array = count == 0 ? nullptr : static_cast<T*>(std::calloc(count, sizeof(T)));
    // A count of 0 gives a null array and success; only a failed calloc for a nonzero count
    // returns false.
    return count == 0 || array != nullptr;
}

template<typename T>
bool AllocRecord(T*& record)
{
    return AllocArray(1, record);
}

bool MakeDlgItem(const LangDialogItem& from, ResDlgItem& to)
{
    to.flags = from.flags;
    to.x = from.x;
    to.y = from.y;
    to.w = from.w;
    to.h = from.h;
    to.id = from.id;
    return ResCopyText(from.className, to.className) && ResCopyText(from.text, to.text);
}

bool FillMenu(const LangMenu& from, ResMenu& to)
{
    // Count is set before the array exists; ResFreeMenu's loop stops on a null array, and any slot
    // not reached yet is still zero from calloc.
    to.count = static_cast<int32_t>(from.items.size());
    if (!ResCopyText(from.title, to.title) || !AllocArray(from.items.size(), to.items))
        return false;
    for (size_t i = 0; i < from.items.size(); ++i) {
        const LangMenuItem& item = from.items[i];
        ResMenuItem& out = to.items[i];
        out.value = item.value;
        out.flags = item.flags;
        if (!ResCopyText(item.text, out.text))
            return false;
        // Submenus are copied recursively; a failure anywhere below unwinds through ResFreeMenu on
        // the whole tree.
        if (item.submenu && (out.submenu = ResMakeMenu(*item.submenu)) == nullptr)
            return false;
    }
    return true;
}

} // namespace

bool ResCopyText(std::string_view text, char*& copy)
{
    // Null first, so an empty text and a failed malloc both leave nothing to free.
    copy = nullptr;
    if (text.empty())
        return true;
    copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return true;
}

ResDlg* ResMakeDlg(const LangDialog& dialog)
{
    ResDlg* dlg;
    if (!AllocRecord(dlg))
        return nullptr;
    dlg->x = dialog.x;
    dlg->y = dialog.y;
    dlg->w = dialog.w;
    dlg->h = dialog.h;
    dlg->count = static_cast<int32_t>(dialog.items.size());
    bool made = ResCopyText(dialog.title, dlg->title) && AllocArray(dialog.items.size(), dlg->items);
    // Stops at the first failed item; the items after it stay zeroed for ResFreeDlg.
    for (size_t i = 0; made && i < dialog.items.size(); ++i)
        made = MakeDlgItem(dialog.items[i], dlg->items[i]);
    if (made)
        return dlg;
    ResFreeDlg(dlg);
    return nullptr;
}

ResMenu* ResMakeMenu(const LangMenu& menu)
{
    ResMenu* list;
    if (!AllocRecord(list))
        return nullptr;
    if (FillMenu(menu, *list))
        return list;
    ResFreeMenu(list);
    return nullptr;
}

int ResFreeString(char* text)
{
    std::free(text);
    return 0;
}

int ResFreeDlg(ResDlg* dlg)
{
    if (dlg == nullptr)
        return 0;
    for (int32_t i = 0; i < dlg->count && dlg->items != nullptr; ++i) {
        std::free(dlg->items[i].className);
        std::free(dlg->items[i].text);
    }
    std::free(dlg->items);
    std::free(dlg->className);
    std::free(dlg->title);
    std::free(dlg);
    return 0;
}

int ResFreeMenu(ResMenu* menu)
{
    if (menu == nullptr)
        return 0;
    for (int32_t i = 0; i < menu->count && menu->items != nullptr; ++i) {
        std::free(menu->items[i].text);
        ResFreeMenu(menu->items[i].submenu);
    }
    std::free(menu->items);
    std::free(menu->title);
    std::free(menu);
    return 0;
}
