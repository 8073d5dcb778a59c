#pragma once
// LinguisticManagerPrivate: what one LinguisticManager keeps: the host's folders, which it hands
// to the provider registry once, and its views of the registry's provider list and language
// tables.
//
// The views are snapshots: each request compares the registry's current list (or table) with
// the newest snapshot and keeps a new one when they differ, so a manager always answers what is
// loaded now (also the extended plug-ins another manager loaded), while a reference handed out
// earlier stays valid, unchanged, for the manager's life.
//
// Concurrency: any thread; the first-time steps run exactly once, and the snapshots are
// guarded by viewsLock, which is never held while the registry is asked.

#include "FileURL.h"
#include "core/ServiceTypes.h"

#include <list>
#include <map>
#include <mutex>
#include <string>

namespace quorlex {

class IProvider;

class LinguisticManagerPrivate {
public:
    LinguisticManagerPrivate(const FileURL &rootFolder, const FileURL &plugInFolder);

    // The first time only: the registry takes this manager's root and plug-in folders. The
    // registry keeps one of each for the process, so a later manager's folders replace them;
    // the providers load once, from the folders in place then.
    void EnsureInitialized();
    // The registry's providers, loaded when they are not yet, as this manager's list.
    std::list<IProvider *> &LoadProviders();
    // The same after the registry added the extended plug-ins.
    std::list<IProvider *> &LoadExtendedPlugins();
    // The registry's languages of a service type, as this manager's map.
    const std::map<unsigned short, std::string> &LanguageList(unsigned short serviceType);

    const FileURL &GetRootFolder() const { return rootFolder; }
    const FileURL &GetPlugInFolder() const { return plugInFolder; }

private:
    typedef std::map<unsigned short, std::string> LanguageMap;

    std::list<IProvider *> &Keep(const std::list<IProvider *> &current);

    std::once_flag initializedOnce;
    std::mutex viewsLock; // guards the two snapshot lists
    std::list<std::list<IProvider *>> providerViews;
    std::list<LanguageMap> languageViews[kServiceTypeCount + 1]; // the last: types above 3
    const FileURL rootFolder;
    const FileURL plugInFolder; // empty when the host gave none
};

} // namespace quorlex
