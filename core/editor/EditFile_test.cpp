/*
 * Tests LoadEditText and SaveEditText on files under a directory that FsTest provides through Path
 * and m_dir. One test checks the load result and the thread's error code for a missing file, a
 * directory and a path under a missing directory. The other loads a file of mixed line ends, saves
 * it unedited, then saves again after seeded random edits made through an EditModel, and compares
 * the file with the text's own Bytes().
 */
#include "editor/EditFile.h"
#include "editor/EditModel.h"
#include "platform/FsTestSupport.h"
#include "platform/KeError.h"

#include <gtest/gtest.h>
#include <random>

namespace {

class EditFileTest : public FsTest { };

TEST_F(EditFileTest, WhatCannotBeLoadedSaysWhy)
{
    EditText text;
    EXPECT_EQ(LoadEditText(Path("missing").c_str(), &text), LoadResult::Missing);
    // A missing file still leaves one empty line.
    EXPECT_EQ(text.LineCount(), 1u);
    EXPECT_EQ(LoadEditText(m_dir.c_str(), &text), LoadResult::Failed);
    EXPECT_EQ(KeGetError(), KeErr::AccessDenied);
    EXPECT_EQ(LoadEditText(Path("none/file").c_str(), &text), LoadResult::Failed);
    EXPECT_EQ(KeGetError(), KeErr::PathNotFound);
}

// Random edits anywhere in a text of mixed line ends: what is saved is
// exactly the text's bytes, the lines not edited written straight from
// what was read.
TEST_F(EditFileTest, SavedBytesAreTheTextsBytesAfterAnyEdits)
{
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "line " + std::to_string(i) + (i % 7 == 0 ? "\n" : "\r\n");
    WriteWholeFile(Path("f"), bytes);
    EditText text;
    ASSERT_EQ(LoadEditText(Path("f").c_str(), &text), LoadResult::Loaded);
    EditModel model(std::move(text));
    ASSERT_EQ(SaveEditText(model.Text(), Path("f").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path("f")), bytes) << "unedited, the file stays as it was";

    // A fixed seed gives the same edits on each run.
    std::mt19937 random(11);
    for (int edit = 0; edit < 300; ++edit) {
        size_t line = random() % model.Text().LineCount();
        // The position may be one past the line's last byte, its end; Place cuts and aligns it,
        // and the line doubles as the window's top.
        model.Place({ line, random() % (model.Text().Text(line).size() + 1) }, line);
        // Each random edit is its own undo step.
        model.BeginAction();
        switch (random() % 5) {
        case 0: model.Enter(); break;
        case 1: model.Backspace(); break;
        case 2: model.Delete(); break;
        // The model was built with the default code page, kUtf8, so this types a two-byte
        // character.
        case 3: model.Type(U'é', false); break;
        default: model.DeleteLine(); break;
        }
    }
    ASSERT_EQ(SaveEditText(model.Text(), Path("f").c_str()), 0);
    EXPECT_EQ(ReadWholeFile(Path("f")), model.Text().Bytes());
}

} // namespace
