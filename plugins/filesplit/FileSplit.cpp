// The splitter's entry points: its item in the commands menu, and the
// command chosen there, done inside the call (no panel instance is opened).
#include "SplitCommand.h"
#include "SplitOffer.h"
#include "SplitTexts.h"
#include "vantor/Plugin.h"

#include <algorithm>
#include <cstring>

namespace {

// The one item handed out, valid until the next call.
ResMenuItem g_item {};
char g_itemText[260] = "";

// Copies at most the buffer's room, never cutting a UTF-8 character.
void CopyText(const std::string& text, char (&buffer)[260])
{
    size_t length = std::min(text.size(), sizeof buffer - 1);
    while (length > 0 && length < text.size() && (text[length] & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

VEXTERN_C VEXPORT int VInitialize(const PluginInitRecord* record, int)
{
    if (record == nullptr)
        return 1;
    filesplit::SetTextLibrary(record->library);
    return 0;
}

VEXTERN_C VEXPORT int VCreateCommandsMenu(ResMenuItem** items, VFilePanel* panel)
{
    g_item = ResMenuItem {};
    int language = filesplit::CurrentLanguage();
    filesplit::Offer offer = filesplit::OfferFor(panel);
    if (items == nullptr || offer == filesplit::Offer::None)
        return 0;
    int text
        = offer == filesplit::Offer::Join ? filesplit::kTextJoinItem : filesplit::kTextSplitItem;
    CopyText(filesplit::Text(language, text), g_itemText);
    g_item.value = static_cast<uint32_t>(offer);
    g_item.text = g_itemText;
    *items = &g_item;
    return 1;
}

VEXTERN_C VEXPORT VInstance VOpenPlugin(uint32_t, int item, VFilePanel* panel)
{
    if (item == static_cast<int>(filesplit::Offer::Split))
        filesplit::RunSplit(panel);
    else if (item == static_cast<int>(filesplit::Offer::Join))
        filesplit::RunJoin(panel);
    return nullptr;
}
