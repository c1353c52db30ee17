// The configuration store on any file, in a directory that may be missing,
// blocked or read-only: loading must read what it can, and a save that
// cannot happen must leave the file exactly as it was.
//
// The first byte chooses the directory; the rest is the file.
#include "config/CfgCore.h"
#include "kit/Files.h"
#include "kit/TempDir.h"
#include "vantor/Cfg.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum class Place { Writable, Missing, Blocked, ReadOnly };

// Queries a few values as the program's start does, changes one, saves.
void UseTheStore()
{
    for (const char* name : { "Main", "Panels", "Colors", "UserMenu", "" }) {
        CfgHandle section = CfgOpen(name);
        int32_t dw = 0;
        int64_t qw = 0;
        char text[64];
        unsigned char bytes[16];
        CfgQueryDw(section, "Language", &dw);
        CfgQueryQw(section, "Size", &qw);
        CfgQuerySz(section, "Language", text, sizeof text);
        CfgQueryBytes(section, "Palette", bytes, sizeof bytes);
        CfgSetDw(section, "Changed", dw + 1);
        CfgClose(section);
    }
    CfgShutdown();
    while (CfgTakeNotice() != nullptr) { }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    auto place = static_cast<Place>(data[0] % 4);
    std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
    // In memory: a save syncs the file and its directory, which on a disk
    // would cost more than everything else the input does.
    testkit::TempDir home("/dev/shm", "cfg-fuzz", 0700);
    std::string dir = home.Path("vantor");
    std::string config = home.Path();
    switch (place) {
    case Place::Writable:
    case Place::ReadOnly:
        std::filesystem::create_directory(dir);
        testkit::WriteWholeFile(dir + "/vantor.ini", file);
        if (place == Place::ReadOnly)
            chmod(dir.c_str(), 0555);
        break;
    case Place::Missing: config = home.Path("gone"); break;
    case Place::Blocked: testkit::WriteWholeFile(dir, file); break; // a file, not a directory
    }
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    if (CfgInit("vantor.ini") == 0)
        UseTheStore();
    // What cannot be written stays as it was (root writes into a read-only
    // directory all the same).
    if (place == Place::Blocked && testkit::ReadWholeFile(dir) != file)
        std::abort();
    if (place == Place::ReadOnly && geteuid() != 0
        && testkit::ReadWholeFile(dir + "/vantor.ini") != file)
        std::abort();
    return 0;
}
