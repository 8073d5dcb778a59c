#pragma once
// PlugInManager: finds provider plug-ins in the plug-in folders, reads each bundle's properties
// into a PlugInProvider, decides which plug-ins are listed, and links update plug-ins to the
// plug-ins they extend.
//
// Concurrency: GetInstance and DeleteInstance may be called from any thread; LoadPlugIns runs
// inside the registry's one-time loads, which it serialises. The update plug-ins the manager
// keeps are guarded by updatesLock.

#include "FileURL.h"
#include "core/ProcessSingleton.h"

#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

class IProvider;
class PlugInProvider;

// A bundle of a plug-in folder that was not loaded, and why.
struct PlugInRefusal {
    FileURL bundle;
    std::string reason;
};

// The plug-in folders below a base folder: base + "Providers" + the name.
extern const char *const kPlugInFolderName;         // "Plugins2"
extern const char *const kExtendedPlugInFolderName; // "ExtendedPlugins2"
// The plug-in that also yields the "User Dictionary Only" provider.
extern const char *const kUserDictionaryPlugInName; // "Wordhoard"
// Names that only a plug-in of the shared data root may take.
extern const char *const kRootOnlyPlugInNames[2]; // "Scriptwell", "Meridian"

class PlugInManager {
public:
    // The process's instance, made on first use (exactly once when threads race); null after
    // the library's termination.
    static PlugInManager *GetInstance();
    // Deletes the instance for good (library termination, after the registry).
    static void DeleteInstance();
    // Deletes the instance; the next GetInstance makes a new one.
    static void ResetInstance();

    // Deletes the update plug-ins it keeps.
    virtual ~PlugInManager();

    // Scans the plug-in folder of base ("ExtendedPlugins2" when extended, else "Plugins2"),
    // in byte order of the entry names, and appends the plug-ins it accepts to providers,
    // which then own them. An empty base has no plug-in folder. A bundle that is refused (it
    // cannot be read, has no name or no class identifier, repeats the class identifier of a
    // provider listed before, takes a name kept for the shared data folder, or is an update
    // without its base) or whose handling fails is skipped, with one line in the system log
    // and a refusal (GetRefusals) saying why; a folder that cannot be listed throws
    // LM_exception(-1).
    void LoadPlugIns(std::list<IProvider *> &providers, FileURL const &base, bool extended);
    // A new provider from one bundle's properties, which keeps what was read before a failure
    // of the library's (LM_exception); null when the bundle has no "QVPlugInName".
    // LM_exception(-2) for an empty path and when memory runs out, (-501, why) for a folder
    // that is no plug-in bundle and for a plug-in without a class identifier (no
    // "CFPlugInTypes", or a first type that is no identifier or the null one).
    std::unique_ptr<PlugInProvider> CreatePlugInProvider(FileURL const &bundle);
    // Links the update plug-ins among scanned to the plug-ins of scanned they name as base;
    // one without a base found is dropped (listed nowhere, never used).
    void LinkUpdatePlugIns(std::list<IProvider *> &scanned);

    // The update plug-ins kept (linked or dropped), in scan order (tests and diagnostics).
    std::vector<PlugInProvider *> GetUpdatePlugIns();
    // Every bundle the scans refused, in order, with the reason (tests and diagnostics).
    std::vector<PlugInRefusal> GetRefusals();

private:
    friend class ProcessSingleton<PlugInManager>;
    PlugInManager();
    PlugInManager(const PlugInManager &) = delete;
    PlugInManager &operator=(const PlugInManager &) = delete;

    // Update plug-ins are in no provider list: the manager keeps them, so that a linked one
    // lives as long as its base.
    void Keep(std::unique_ptr<PlugInProvider> updatePlugIn);
    // Records a refused bundle and writes its line to the system log.
    void Refuse(FileURL const &bundle, std::string const &reason);

    std::mutex updatesLock; // guards updates
    std::vector<std::unique_ptr<PlugInProvider>> updates;
    std::mutex refusalsLock; // guards refusals
    std::vector<PlugInRefusal> refusals;
};

} // namespace quorlex
