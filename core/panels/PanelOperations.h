// PanelOperations: what a file panel asks of the module it shows (get,
// put, make a directory, delete), and the ways chosen entries travel into
// the partner panel's module. It shows nothing itself: the panel asks the
// user first, counts the sizes, and hears through its Side when an
// operation has changed something.
#pragma once

#include "vantor/Plugin.h"

#include <string>
#include <string_view>
#include <vector>

class VFilePanel;

class PanelOperations {
public:
    // One panel as the operations see it.
    class Side {
    public:
        virtual const PluginRecord& Module() const = 0;
        virtual VInstance Instance() const = 0;
        // The instance's directory.
        virtual std::string Directory() const = 0;
        // The instance shows a directory of the local file system.
        virtual bool IsLocal() const = 0;
        // The panel module 0's private instances work for.
        virtual VFilePanel* Panel() const = 0;
        // Something is about to be put, made or deleted in the instance.
        virtual void Writing() = 0;
        // A directory was made that shows as `name` in the instance's
        // directory.
        virtual void MadeDirectory(const std::string& name) = 0;
        // An operation through the instance is over, whatever its result.
        virtual void Ended() = 0;

    protected:
        ~Side() = default;
    };

    // Entries chosen in the side's directory and the bytes they hold.
    struct Batch {
        std::vector<FileEntry> entries;
        uint64_t totalBytes = 0;
    };

    explicit PanelOperations(Side& side)
        : m_side(side)
    { }

    // Each works through the side's module, or through a private instance
    // of module 0 for a local directory whose module lacks the operation:
    // the module's result, -1 when neither can do it.
    int Get(FileEntry* entries, int count, const char* destination, uint32_t flags,
        uint64_t totalBytes);
    int Put(FileEntry* entries, int count, uint32_t flags, uint64_t totalBytes);
    // A relative `name` the instance made becomes the side's MadeDirectory.
    int MakeDirectory(const char* name, uint32_t flags);
    int Delete(FileEntry* entries, int count, uint32_t flags);

    // Copies the batch out of this side to `destination`.
    int GetBatch(Batch batch, const char* destination, uint32_t flags);
    // Copies (kOpMove: moves) the batch into the partner's instance: put
    // there from a local directory, got from this module into a local
    // partner, or carried through a temporary directory between two other
    // modules, where a move deletes the originals only once every copy has
    // gone into the partner.
    void CopyInto(PanelOperations& partner, Batch batch, uint32_t flags);

    // `directory` followed by "/" (unless it ends with one) and `name`.
    static std::string PathIn(std::string directory, std::string_view name);

private:
    template<typename Entry, typename Call>
    int Run(Entry PluginRecord::*entry, uint32_t flags, Call call);
    void CopyBetweenModules(PanelOperations& partner, Batch batch, uint32_t flags);
    int PutCopies(PanelOperations& partner, const std::string& directory, uint32_t flags);

    Side& m_side;
};
