// The colour schemes menu on the controller: the list of names it keeps in
// section "Main".
#include "app/PromptTestKit.h"
#include "res/Commands.h"

#include <gtest/gtest.h>

namespace {

class SchemesTest : public PromptTest {
protected:
    // Writes the names as CScheme0, CScheme1 and so on, their count as numCSchemes, and the
    // current one as Scheme, all in section Main.
    void StoreNames(std::initializer_list<const char*> names, const char* current)
    {
        CfgHandle main = CfgOpen("Main");
        int i = 0;
        for (const char* name : names)
            CfgSetSz(main, ("CScheme" + std::to_string(i++)).c_str(), name);
        CfgSetDw(main, "numCSchemes", i);
        CfgSetSz(main, "Scheme", current);
        CfgClose(main);
    }

    std::string StoredText(const char* name)
    {
        CfgHandle main = CfgOpen("Main");
        // Filled beforehand, so a query that writes nothing yields <missing>.
        char buffer[64] = "<missing>";
        CfgQuerySz(main, name, buffer, sizeof buffer);
        CfgClose(main);
        return buffer;
    }

    // Runs the schemes menu and, once it shows, the keys.
    void RunMenu(std::vector<uint8_t> keys)
    {
        bool shown = false;
        // The keys are sent from the console's wait hook, once only, after the menu's hint row
        // appears, so they reach the menu and not the command line.
        console.onWait = [&, keys] {
            if (!shown && console.Text().find("Enter Ins Del") != std::string::npos) {
                shown = true;
                for (uint8_t key : keys)
                    Key(key);
            }
        };
        Run([&] {
            console.idleLeft = 1000;
            prompt.OnCommand(kCmdColourSchemes);
            // Fails when the hint row never appeared and so no keys were sent.
            EXPECT_TRUE(shown);
        });
    }
};

// Down moves onto Middle before Delete, so Last moves from CScheme2 to CScheme1 and the count
// drops from 3 to 2.
TEST_F(SchemesTest, DeletingANameMovesTheLaterOnesDown)
{
    StoreNames({ "Colors", "Middle", "Last" }, "Colors");
    RunMenu({ Key::Down, Key::Delete, Key::Esc });
    EXPECT_EQ(Stored("Main", "numCSchemes"), 2);
    EXPECT_EQ(StoredText("CScheme0"), "Colors");
    EXPECT_EQ(StoredText("CScheme1"), "Last");
    EXPECT_EQ(StoredText("Scheme"), "Colors");
}

// With Middle current, one Delete must leave all three names and the count untouched.
TEST_F(SchemesTest, TheCurrentSchemeCannotBeDeleted)
{
    StoreNames({ "Colors", "Middle", "Last" }, "Middle");
    RunMenu({ Key::Delete, Key::Esc });
    EXPECT_EQ(Stored("Main", "numCSchemes"), 3);
    EXPECT_EQ(StoredText("CScheme1"), "Middle");
}

} // namespace
