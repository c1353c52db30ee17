// Shared by module 0's tests: a private directory tree, instances that
// close themselves, listings as sorted names, entries to delete, and a
// desktop whose message boxes are answered from a script.
#pragma once

#include "fsmodule/FsModule.h"
#include "platform/FsTestSupport.h"
#include "ui/ControlsTestKit.h"
#include "ui/VStatic.h"
#include "vantor/Fs.h"
#include "vantor/VMsgBox.h"

#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fstest {

struct InstanceCloser {
    void operator()(void* instance) const { FS_VClosePlugin(instance); }
};
using Instance = std::unique_ptr<void, InstanceCloser>;

// A fresh module, a private tree, and the current directory given back.
class ModuleTest : public FsTest {
protected:
    void SetUp() override
    {
        FsTest::SetUp();
        m_cwd = open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
        FS_VInitialize(nullptr, 0);
    }
    void TearDown() override
    {
        if (m_cwd >= 0) {
            EXPECT_EQ(fchdir(m_cwd), 0);
            close(m_cwd);
        }
        FsTest::TearDown();
    }

    // A quiet instance in `directory`.
    static Instance Open(const std::string& directory)
    {
        Instance instance(FS_VOpenPlugin(kOpQuiet, 0, nullptr));
        FS_VSetDirectory(instance.get(), directory.c_str(), kOpQuiet);
        return instance;
    }

    // The names of the instance's listing, sorted.
    static std::vector<std::string> Listed(void* instance, uint32_t flags = kOpQuiet)
    {
        FileEntry* entries = nullptr;
        int count = 0;
        std::vector<std::string> names;
        if (FS_VFindFiles(instance, &entries, &count, flags) != 0)
            return { "(failed)" };
        for (int i = 0; i < count; ++i)
            names.emplace_back(entries[i].name);
        FS_VFindClose(instance, entries, count);
        std::sort(names.begin(), names.end());
        return names;
    }

    void MakeFile(const std::string& name, mode_t mode = 0644) const
    {
        WriteWholeFile(Path(name), "data");
        chmod(Path(name).c_str(), mode);
    }
    void MakeDir(const std::string& name) const { ASSERT_EQ(mkdir(Path(name).c_str(), 0755), 0); }
    // Whether the entry itself is there (a link is not followed).
    bool Exists(const std::string& name) const
    {
        struct stat info { };
        return lstat(Path(name).c_str(), &info) == 0;
    }

    int m_cwd = -1;
};

// Entries named as a panel would pass them (attributes are looked at by
// the module itself).
class Entries {
public:
    Entries(std::initializer_list<std::string> names)
        : m_names(names)
    {
        for (std::string& name : m_names) {
            FileEntry entry {};
            entry.size = sizeof(FileEntry);
            entry.name = name.data();
            m_entries.push_back(entry);
        }
    }
    FileEntry* Data() { return m_entries.data(); }
    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    std::vector<std::string> m_names;
    std::vector<FileEntry> m_entries;
};

// A message box as the user saw it.
struct SeenBox {
    std::string title;
    std::string text;
    bool operator==(const SeenBox&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const SeenBox& box)
{
    return out << "{\"" << box.title << "\", \"" << box.text << "\"}";
}

// Runs `body` on a desktop (on a recording console, in English) and
// answers each message box that comes up with the next typed character of
// `answers` (a zero leaves the box alone); a box beyond the script is
// cancelled with Esc.
class Desk {
public:
    Desk()
        : m_language(uitest::LanguageScope::English())
    { }

    // The terminal's picture as each box came up.
    std::vector<std::string> screens;
    // Called for each box as it comes up, before it is answered.
    std::function<void(const SeenBox&)> onBox;
    // Called at every pass of the event loop, before the boxes are looked at.
    std::function<void()> onIdle;

    std::vector<SeenBox> Run(std::u32string answers, const std::function<void()>& body)
    {
        std::vector<SeenBox> seen;
        m_screen.idleLeft = 1 << 30;
        m_screen.onWait = [&] {
            if (onIdle)
                onIdle();
            Answer(answers, seen);
        };
        uitest::TestWindow base(nullptr);
        uitest::TestWindow other(nullptr);
        uitest::RunDesktop([&] {
            base.Create("", VRec(0, 0, 80, 25), nullptr, VWnd::kVisible, 0);
            other.Create("", VRec(0, 0, 0, 0), nullptr, VWnd::kVisible, 0);
            base.SetFocus(1);
            body();
        });
        m_screen.onWait = nullptr;
        return seen;
    }

private:
    static std::string TextOf(VWnd& box)
    {
        for (int i = 0; i < box.ChildCount(); ++i) {
            if (dynamic_cast<VStatic*>(box.Child(i)) != nullptr)
                return box.Child(i)->GetText();
        }
        return {};
    }

    void Answer(std::u32string& answers, std::vector<SeenBox>& seen)
    {
        VWnd* focus = VDesktop::GetFocus();
        auto* box = dynamic_cast<VMsgBox*>(focus != nullptr ? focus->GetParent() : nullptr);
        if (box == nullptr || box->Serial() == m_answered)
            return;
        m_answered = box->Serial();
        seen.push_back({ box->GetText(), TextOf(*box) });
        screens.push_back(m_screen.Text());
        if (onBox)
            onBox(seen.back());
        if (!answers.empty() && answers.front() == U'\0') {
            answers.erase(0, 1);
            return;
        }
        if (answers.empty()) {
            m_screen.Key(uitest::KeyValue(Key::Esc));
            return;
        }
        KeyEvent key = uitest::Typed(answers.front());
        answers.erase(0, 1);
        m_screen.Key(key.value, key.ch);
    }

    uitest::RecordingConsole m_screen { 80, 25 };
    uitest::LanguageScope m_language;
    uint64_t m_answered = 0;
};

// The text of language string `id`.
inline std::string Str(int id)
{
    std::unique_ptr<char, int (*)(char*)> text(ResLoadString(ResGetLanguage(), id), ResFreeString);
    return text ? text.get() : "";
}

} // namespace fstest
