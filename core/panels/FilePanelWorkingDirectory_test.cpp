// The process's current directory once a panel operation ends: commands
// typed next, and programs started with Enter, run in the active panel's
// directory, wherever the operation went.
#include "panels/OperationsTestKit.h"
#include "vantor/Fs.h"

#include <gtest/gtest.h>

namespace {

using paneltest::DialogScript;
using paneltest::FKey;

struct OperationCase {
    const char* name;
    KeyEvent key;
    // The destination typed into the dialog; null accepts what it proposes.
    const char* typed;
    // What must exist afterwards, to show that the operation was done.
    const char* made;
};

void PrintTo(const OperationCase& c, std::ostream* out) { *out << c.name; }

std::string CurrentDirectory()
{
    char buffer[4096] = "";
    return FsGetCwd(buffer, sizeof buffer) == 0 ? buffer : "";
}

class WorkingDirectoryTest : public paneltest::LocalPanelsTest,
                             public ::testing::WithParamInterface<OperationCase> { };

TEST_P(WorkingDirectoryTest, IsTheActivePanelsDirectoryAfterwards)
{
    const OperationCase& c = GetParam();
    MakeFile("left/a.txt", "A");
    MakeDir("right/sub");
    script.replies = { c.typed != nullptr ? DialogScript::Field(c.typed) : DialogScript::Enter(),
        DialogScript::Enter() };
    std::string expected;
    WithPanels([&](VFilePanel& left, VFilePanel&) {
        expected = left.GetDirectory();
        Seek(left, "a.txt");
        left.OnKey(c.key);
    });
    EXPECT_TRUE(Exists(c.made)) << "the operation was not done";
    EXPECT_EQ(CurrentDirectory(), expected);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(EveryKindOfOperation, WorkingDirectoryTest, ::testing::Values(
    OperationCase { "CopyToPartner", FKey(5), nullptr, "right/a.txt" },
    OperationCase { "MoveToPartner", FKey(6), nullptr, "right/a.txt" },
    OperationCase { "CopyToTypedRelativePath", FKey(5), "../right/sub/", "right/sub/a.txt" },
    OperationCase { "MoveToTypedRelativePath", FKey(6), "../right/sub/b.txt", "right/sub/b.txt" },
    OperationCase { "CopyInPlace", FKey(5, KeyEvent::kShift), "c.txt", "left/c.txt" },
    OperationCase { "RenameInPlace", FKey(6, KeyEvent::kShift), "d.txt", "left/d.txt" },
    OperationCase { "MakeDirectory", FKey(7), "../right/sub/new/inner", "right/sub/new/inner" },
    OperationCase { "Delete", FKey(8), nullptr, "left" }),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

} // namespace
