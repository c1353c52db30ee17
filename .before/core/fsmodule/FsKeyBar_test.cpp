// Module 0's key-bar labels: the seven sets in the key bar's order, texts
// that outlive the next call, and nothing once the module has ended.
#include "fsmodule/FsKeyBar.h"
#include "fsmodule/FsModule.h"
#include "host/Plugins.h"
#include "platform/Text.h"
#include "ui/ControlsTestKit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Labels = std::vector<std::string>;

Labels KeyBar()
{
    const char* sets[7] = {};
    EXPECT_EQ(FsGetKeyBar(nullptr, sets), 0);
    return Labels(sets, sets + 7);
}

// The labels of one set, split at the control characters between them.
Labels Split(const std::string& set)
{
    Labels labels(1);
    for (char ch : set) {
        if (static_cast<unsigned char>(ch) < 0x20)
            labels.emplace_back();
        else
            labels.back() += ch;
    }
    return labels;
}

TEST(FsKeyBarTest, SetsComeInTheKeyBarsOrder)
{
    uitest::LanguageScope language(uitest::LanguageScope::FromText(R"(strings
        1 "Test"
        1020 "plain"
        1021 "ctrl"
        1022 "alt"
        1023 "shift"
        1024 "alt+shift"
        1025 "ctrl+shift"
        1026 "ctrl+alt"
    end)"));
    EXPECT_EQ(KeyBar(),
        (Labels { "plain", "shift", "alt", "ctrl", "alt+shift", "ctrl+shift", "ctrl+alt" }));
}

// Every label fits the six columns a key has on an 80-column screen.
TEST(FsKeyBarTest, EnglishLabelsFitTheirKeys)
{
    uitest::LanguageScope language(uitest::LanguageScope::English());
    Labels sets = KeyBar();
    EXPECT_EQ(Split(sets[0]),
        (Labels { "About", "User", "View", "Edit", "Copy", "RenMov", "MkDir", "Delete", "Menu",
            "Quit", "Plugin", "Screen" }));
    EXPECT_EQ(Split(sets[2])[7], "Histry") << "Alt+F8";
    EXPECT_EQ(Split(sets[3])[9], "Revers") << "Ctrl+F10";
    for (const std::string& set : sets) {
        Labels labels = Split(set);
        EXPECT_LE(labels.size(), 12u) << set;
        for (const std::string& label : labels)
            EXPECT_LE(Text::Width(label), 6) << label;
    }
}

// A panel reads the new sets while the key bar still shows the old ones.
TEST(FsKeyBarTest, TextsOutliveTheNextCall)
{
    const char* first[7] = {};
    const char* again[7] = {};
    const char* other[7] = {};
    {
        uitest::LanguageScope english(uitest::LanguageScope::English());
        FsGetKeyBar(nullptr, first);
        FsGetKeyBar(nullptr, again);
    }
    EXPECT_EQ(first[0], again[0]) << "unchanged texts keep their place";
    std::string plain = first[0];
    uitest::LanguageScope test(uitest::LanguageScope::FromText(R"(strings
        1 "Test"
        1020 "other"
    end)"));
    FsGetKeyBar(nullptr, other);
    EXPECT_STREQ(other[0], "other");
    EXPECT_EQ(first[0], plain) << "the previous sets are still there";
}

TEST(FsKeyBarTest, NothingAfterTheModuleEnded)
{
    uitest::LanguageScope language(uitest::LanguageScope::English());
    FS_VInitialize(nullptr, 0);
    FS_VTerminate(0);
    const char* sets[7] = { "x", "x", "x", "x", "x", "x", "x" };
    EXPECT_EQ(FsModuleRecord()->VGetKeyBar(nullptr, sets), -1);
    for (const char* set : sets)
        EXPECT_STREQ(set, "");
    FS_VInitialize(nullptr, 0);
    EXPECT_EQ(FsGetKeyBar(nullptr, sets), 0);
    EXPECT_STRNE(sets[0], "");
}

} // namespace
