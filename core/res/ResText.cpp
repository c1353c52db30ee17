/*
 * Returns a current-language string as std::string, the C copy freed by the deleter.
 */
#include "res/ResText.h"

#include "vantor/Res.h"

#include <memory>

std::string ResText(StringId id)
{
    std::unique_ptr<char, int (*)(char*)> text(ResLoadString(ResGetLanguage(), id), ResFreeString);
    return text ? std::string(text.get()) : std::string();
}
