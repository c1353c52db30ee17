/*
 * Copies a parsed dialog or menu into C records built with calloc and malloc, so plug-ins can
 * release them with the ResFree functions. ResMakeDlg and ResMakeMenu allocate the top record
 * zeroed and fill it. On a failed allocation, the half-filled record goes straight to the matching
 * ResFree function, which works because every pointer not yet set is still null. ResMakeMenu and
 * FillMenuItem call each other to copy submenus to any depth, and ResFreeMenu frees them the same
 * way.
 */
#include "res/ResRecords.h"

#include <cstdlib>
#include <cstring>

namespace {

// calloc: a half-built record frees cleanly, its unset pointers are null.
template<typename T> T* AllocZeroed(size_t count)
{
    return static_cast<T*>(std::calloc(count, sizeof(T)));
}

// If the class name cannot be copied, the text is not tried and stays null from calloc.
bool FillDlgItem(const LangDialogItem& from, ResDlgItem& to)
{
    to.flags = from.flags;
    to.x = from.x;
    to.y = from.y;
    to.w = from.w;
    to.h = from.h;
    to.id = from.id;
    return ResCopyText(from.className, to.className) && ResCopyText(from.text, to.text);
}

bool FillDlg(const LangDialog& from, ResDlg& to)
{
    to.x = from.x;
    to.y = from.y;
    to.w = from.w;
    to.h = from.h;
    // count is set before the array exists; the free functions check items for null before walking
    // count entries.
    to.count = static_cast<int32_t>(from.items.size());
    if (!ResCopyText(from.title, to.title))
        return false;
    // An empty list has no array.
    if (from.items.empty())
        return true;
    // Zeroed items let ResFreeDlg free a list in which only the first few texts were copied.
    if ((to.items = AllocZeroed<ResDlgItem>(from.items.size())) == nullptr)
        return false;
    for (size_t i = 0; i < from.items.size(); ++i) {
        if (!FillDlgItem(from.items[i], to.items[i]))
            return false;
    }
    return true;
}

bool FillMenuItem(const LangMenuItem& from, ResMenuItem& to)
{
    to.value = from.value;
    to.flags = from.flags;
    if (!ResCopyText(from.text, to.text))
        return false;
    // True without a submenu; otherwise the nested menu is built whole or not at all, and on
    // failure the pointer stays null for ResFreeMenu.
    return from.submenu == nullptr || (to.submenu = ResMakeMenu(*from.submenu)) != nullptr;
}

bool FillMenu(const LangMenu& from, ResMenu& to)
{
    to.count = static_cast<int32_t>(from.items.size());
    if (!ResCopyText(from.title, to.title))
        return false;
    if (from.items.empty())
        return true;
    if ((to.items = AllocZeroed<ResMenuItem>(from.items.size())) == nullptr)
        return false;
    for (size_t i = 0; i < from.items.size(); ++i) {
        if (!FillMenuItem(from.items[i], to.items[i]))
            return false;
    }
    return true;
}

} // namespace

bool ResCopyText(std::string_view text, char*& copy)
{
    copy = nullptr;
    // An empty text becomes a null pointer and counts as success, so a null text field in the
    // records stands for an empty text.
    if (text.empty())
        return true;
    // One extra byte holds the terminator, since `text` is a view and need not end in one.
    copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy == nullptr)
        return false;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return true;
}

ResDlg* ResMakeDlg(const LangDialog& dialog)
{
    auto* dlg = AllocZeroed<ResDlg>(1);
    // When calloc itself fails, dlg is null and is returned as it is.
    if (dlg == nullptr || FillDlg(dialog, *dlg))
        return dlg;
    ResFreeDlg(dlg);
    return nullptr;
}

ResMenu* ResMakeMenu(const LangMenu& menu)
{
    auto* list = AllocZeroed<ResMenu>(1);
    if (list == nullptr || FillMenu(menu, *list))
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
    for (int32_t i = 0; dlg->items != nullptr && i < dlg->count; ++i) {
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
    for (int32_t i = 0; menu->items != nullptr && i < menu->count; ++i) {
        std::free(menu->items[i].text);
        // Recurses into each submenu; for an item without one, the call gets null and returns at
        // once.
        ResFreeMenu(menu->items[i].submenu);
    }
    std::free(menu->items);
    std::free(menu->title);
    std::free(menu);
    return 0;
}
