// Resources that a plug-in carries compiled in, read through its library
// handle.
#include "kit/Paths.h"
#include "res/ResCore.h"
#include "vantor/Res.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A loaded test plug-in, unloaded (after the registry forgets it) at the end.
class Library {
public:
    // `built`: the plug-in's path in the build tree.
    explicit Library(const char* built)
        : m_handle(dlopen(testkit::BuildPath(built).c_str(), RTLD_NOW | RTLD_LOCAL))
    { }
    // Forgets the handle before dlclose, so that a later dlopen returning the same address is
    // parsed afresh instead of being served the cached resources of this library. A null handle
    // means dlopen failed, and there is nothing to forget or close.
    ~Library()
    {
        if (m_handle == nullptr)
            return;
        ResForgetModule(Module());
        dlclose(m_handle);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The library handle travels as the integer ResModule; a failed dlopen yields 0, which each
    // test rejects before reading.
    ResModule Module() const { return reinterpret_cast<ResModule>(m_handle); }

private:
    void* m_handle;
};

// Copies a loaded string and frees the C copy right away; null becomes "(null)" so a missing
// string can be compared like any other.
std::string TakeString(ResModule module, int id)
{
    char* text = ResLoadString(module, id);
    std::string result = text ? text : "(null)";
    ResFreeString(text);
    return result;
}

TEST(ResLibrary, ReadsStringsDialogsAndMenusOfAPlugin)
{
    Library plugin(RES_PLUGIN_Good);
    ASSERT_NE(plugin.Module(), 0) << dlerror();
    EXPECT_EQ(TakeString(plugin.Module(), 1), "Test plug-in");
    EXPECT_EQ(TakeString(plugin.Module(), 2), "Split ~file");
    // The plug-in has no string 3, so the load gives null.
    EXPECT_EQ(TakeString(plugin.Module(), 3), "(null)");

    ResDlg* dlg = ResLoadDlg(plugin.Module(), 1);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->x, -1);
    EXPECT_STREQ(dlg->title, "Split");
    ASSERT_EQ(dlg->count, 3);
    EXPECT_STREQ(dlg->items[1].className, "Edit");
    EXPECT_EQ(dlg->items[1].id, 100u);
    EXPECT_EQ(dlg->items[1].text, nullptr);
    EXPECT_EQ(dlg->items[2].flags, 0x87u);
    ResFreeDlg(dlg);

    ResMenu* menu = ResLoadMenu(plugin.Module(), 1);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->count, 2);
    EXPECT_EQ(menu->items[1].value, 8u);
    EXPECT_STREQ(menu->items[1].text, "~Join");
    ResFreeMenu(menu);
}

TEST(ResLibrary, DamagedResourcesAreReportedWithTheLibraryAndLine)
{
    Library plugin(RES_PLUGIN_Broken);
    ASSERT_NE(plugin.Module(), 0) << dlerror();
    EXPECT_EQ(ResLoadString(plugin.Module(), 1), nullptr);
    std::string why = ResLoadError();
    EXPECT_NE(why.find("libres_plugin_Broken.so:3: the text is not closed"), std::string::npos)
        << why;
    // Parsed once: the library stays without resources.
    EXPECT_EQ(ResLoadDlg(plugin.Module(), 1), nullptr);
}

TEST(ResLibrary, LibraryWithoutResourcesGivesNull)
{
    Library plugin(RES_PLUGIN_Bare);
    ASSERT_NE(plugin.Module(), 0) << dlerror();
    EXPECT_EQ(ResLoadString(plugin.Module(), 1), nullptr);
    EXPECT_EQ(ResLoadMenu(plugin.Module(), 1), nullptr);
}

TEST(ResLibrary, ReloadedLibraryIsReadAgain)
{
    for (int round = 0; round < 3; ++round) {
        // Rounds 0 and 2 load the good plug-in and round 1 the bare one, so a stale cache would
        // show in either direction.
        Library plugin(round % 2 == 0 ? RES_PLUGIN_Good : RES_PLUGIN_Bare);
        ASSERT_NE(plugin.Module(), 0) << dlerror();
        // The handle may be the one the previous library had; what counts is
        // the library now behind it.
        EXPECT_EQ(TakeString(plugin.Module(), 1), round % 2 == 0 ? "Test plug-in" : "(null)");
    }
}

TEST(ResLibrary, ThreadsShareTheFirstReading)
{
    Library plugin(RES_PLUGIN_Good);
    ASSERT_NE(plugin.Module(), 0) << dlerror();
    std::vector<std::string> seen(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = TakeString(plugin.Module(), 2); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::string& text : seen)
        EXPECT_EQ(text, "Split ~file");
}

TEST(ResLibrary, ForgettingNeedsALibraryHandle)
{
    // Forget refuses 0 and odd language handles with -1 but accepts a library handle; forgetting
    // only drops the cache, and the next read parses the library again.
    ResModule language = 1; // language files have odd handles
    EXPECT_EQ(ResForgetModule(language), -1);
    EXPECT_EQ(ResForgetModule(0), -1);
    Library plugin(RES_PLUGIN_Good);
    EXPECT_EQ(ResForgetModule(plugin.Module()), 0);
    EXPECT_EQ(TakeString(plugin.Module(), 1), "Test plug-in");
}

} // namespace
