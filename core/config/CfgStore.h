// The configuration store behind the Cfg functions.
//
// Several instances of the program may share one configuration file. Each
// keeps the values it last read from the file (the base) and the values it
// changed since (the changes); queries see the changes over the base. A save
// takes the file's lock, reads the file again, applies only the changes and
// replaces the file, so a value that another instance stored meanwhile
// survives unless this one changed the same value.
//
// What counts as a change is judged against the values as this instance
// knows them: read at the start, or stored by itself. A save that brings in
// another instance's values does not move that mark, so storing back a
// value this instance read and never changed is still no change, however
// often the file was saved in between.
//
// Every method returns 0 or an error code of the thread error table.
#pragma once

#include "config/CfgDocument.h"
#include "config/CfgFile.h"
#include "platform/KeError.h"
#include "vantor/Cfg.h"

#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>

// What a section handle points to.
struct CfgSection {
    std::string name;
};

class CfgStore {
public:
    static CfgStore& Instance();

    int Init(const char* path);
    // Saves, then forgets the file and every handle; the store can be
    // initialised again afterwards.
    int Shutdown();
    int Open(const char* name, CfgSection*& handle);
    // Saves, then releases the handle.
    int Close(CfgSection* handle);
    int Find(CfgSection* handle, const char* name, CfgValue& value);
    int Set(CfgSection* handle, const char* name, CfgValue value);
    int Flush();
    // The oldest notice not yet handed out, valid until the next call; or null.
    const char* TakeNotice();

private:
    struct Loaded {
        CfgDocument document;
        mode_t mode = 0600;
        bool setAside = false; // the values come from a file now set aside
    };

    int Start(const char* path);
    // Finds and creates the configuration directory. One that can be read
    // but not written makes the store read-only: changes stay in memory.
    int PrepareDirectory(std::string& directory);
    int StartReadOnly(CfgFile file);
    int FlushLocked();
    void Reset();
    // Reads the file; a damaged or unreadable one is set aside (left in
    // place when read-only). Only while holding the file's lock.
    int Load(const CfgFile& file, Loaded& loaded);
    // Renames a file that cannot be used fully and tells the user.
    int SetAside(const CfgFile& file, const char* kind, const std::string& what,
        const std::string& outcome, Loaded& loaded);
    bool IsOpen(CfgSection* handle) const;
    void Notice(std::string text);

    std::mutex m_mutex;
    std::optional<CfgFile> m_file; // empty until Init succeeds
    int m_initError = KeErr::InvalidHandle;
    CfgDocument m_base;
    CfgDocument m_changes;
    CfgDocument m_known; // what this instance read at the start or stored since
    bool m_readOnly = false; // the directory cannot be written
    std::unordered_map<CfgSection*, std::unique_ptr<CfgSection>> m_handles;
    std::deque<std::string> m_notices;
    std::unordered_set<std::string> m_told; // so that each notice is given once
    std::string m_taken;
};
