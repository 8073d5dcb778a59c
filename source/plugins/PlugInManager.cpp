/*
 * Reads the plug-in bundles of a folder into providers and keeps the records of updates and
 * refusals. LoadPlugIns makes a provider of an entry through CreatePlugInProvider, checks it and
 * places it: an ordinary provider goes into the caller's list, an update stays owned by the
 * manager. After the scan LinkUpdatePlugIns joins updates to their bases by name. An entry turned
 * away goes through Refuse, which logs it and keeps its reason. Updates and refusals each have
 * their own mutex, while the caller's list is changed without a lock.
 */
#include "plugins/PlugInManager.h"

#include "LM_exception.h"
#include "LibraryFolders.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "core/FolderIterator.h"
#include "core/NameIs.h"
#include "core/ProviderManager.h"
#include "platform/PlugIn.h"
#include "platform/SystemLog.h"
#include "platform/Uuid.h"
#include "plugins/PlugInBundleProperties.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInProvider.h"
#include "plugins/TypeLib.h"

#include <map>
#include <string>

namespace quorlex {

const char *const kPlugInFolderName = "Plugins2";
const char *const kExtendedPlugInFolderName = "ExtendedPlugins2";
const char *const kUserDictionaryPlugInName = "Wordhoard";
const char *const kRootOnlyPlugInNames[2] = {"Scriptwell", "Meridian"};

namespace {

ProcessSingleton<PlugInManager> g_instance;

std::string Utf8(const LM_UniString &text) { return UniCharsToUTF8String(text.c_str()); }

// The listed provider that has the class identifier; null when none has.
IProvider *ClassIdHolder(const std::list<IProvider *> &providers, const CFUUIDBytes &classId) {
    for (IProvider *listed : providers) {
        if (listed && listed->GetClassID() == classId)
            return listed;
    }
    return nullptr;
}

} // namespace

PlugInManager::PlugInManager() = default;

PlugInManager::~PlugInManager() = default;

PlugInManager *PlugInManager::GetInstance() { return g_instance.Get(); }

void PlugInManager::DeleteInstance() { g_instance.Terminate(); }

void PlugInManager::ResetInstance() { g_instance.Reset(); }

void PlugInManager::Keep(std::unique_ptr<PlugInProvider> updatePlugIn) {
    std::lock_guard<std::mutex> updatesLocker(updatesLock);
    updates.push_back(std::move(updatePlugIn));
}

// The lock covers only the copying: the providers pointed to stay owned by the manager and must
// not be deleted by the caller.
std::vector<PlugInProvider *> PlugInManager::GetUpdatePlugIns() {
    std::lock_guard<std::mutex> updatesLocker(updatesLock);
    std::vector<PlugInProvider *> kept;
    for (const auto &update : updates)
        kept.push_back(update.get());
    return kept;
}

std::unique_ptr<PlugInProvider> PlugInManager::CreatePlugInProvider(FileURL const &bundle) {
    if (bundle.IsEmpty())
        throw LM_exception(kErrorOutOfMemory);
    std::string unreadable;
    const std::shared_ptr<platform::PlugIn> plugIn = OpenPlugInFolder(bundle.GetPath(), unreadable);
    if (!plugIn)
        throw LM_exception(kErrorPlugInCall, unreadable);
    const platform::PropertyDictionary &info = plugIn->InfoDictionary();
    // Stays null when the bundle has no name entry or a dropped failure comes before the provider
    // is made; LoadPlugIns then records a refusal.
    std::unique_ptr<PlugInProvider> provider;
    // The provider keeps what was read before a failure.
    DropFailure([&] {
        std::string name;
        const platform::TextRead read = platform::ReadBoundedText(info.Find(kPlugInNameKey), name);
        if (read == platform::TextRead::Absent)
            return;
        // A name that is present but cannot be converted is replaced, not refused, so the plug-in
        // is still read.
        if (read == platform::TextRead::NotConvertible)
            name = kInvalidPlugInName;
        provider = std::make_unique<PlugInProvider>(bundle);
        provider->SetName(LM_UniString(name));
    });
    if (!provider)
        return nullptr;
    // Without a class identifier a plug-in could be told from no other: it is refused.
    std::string why;
    if (!PlugInClassIdentifier(info, why))
        throw LM_exception(kErrorPlugInCall, "no class identifier: " + why);
    // A failure dropped here still returns the provider, while a missing class identifier above
    // does not.
    DropFailure([&] { ReadPlugInProperties(info, *provider); });
    return provider;
}

void PlugInManager::Refuse(FileURL const &bundle, std::string const &reason) {
    // Logged before the lock is taken, so the mutex is held only for the push.
    platform::LogError("plug-in " + bundle.GetPath() + " not loaded: " + reason);
    std::lock_guard<std::mutex> refusalsLocker(refusalsLock);
    refusals.push_back(PlugInRefusal{bundle, reason});
}

std::vector<PlugInRefusal> PlugInManager::GetRefusals() {
    std::lock_guard<std::mutex> refusalsLocker(refusalsLock);
    return refusals;
}

void PlugInManager::LoadPlugIns(std::list<IProvider *> &providers, FileURL const &base,
                                bool extended) {
    if (base.IsEmpty())
        return;
    const FileURL folder =
        GetProvidersFolder(base, extended ? kExtendedPlugInFolderName : kPlugInFolderName);
    // Decides whether the reserved names are allowed; the base folder is compared, so the answer
    // is the same for both plug-in folders of the root.
    const bool isRoot = FileURL::ArePathNamesEquivalent(
        base.GetPath(), ProviderManager::Instance().GetRootFolder().GetPath());

    // Pointers without ownership to what this call placed, updates included, so that linking looks
    // only within this folder.
    std::list<IProvider *> scanned;
    // Places a provider that was read: updates are kept by the manager, the others are listed
    // (and owned by the list's owner from then on).
    auto place = [&](std::unique_ptr<PlugInProvider> provider) {
        PlugInProvider *placed = provider.get();
        if (placed->IsUpdate()) {
            Keep(std::move(provider));
            scanned.push_back(placed);
        } else {
            providers.push_back(placed);
            // Released only once the list holds the pointer; if push_back throws, the unique_ptr
            // still deletes the object.
            provider.release();
            scanned.push_back(placed);
        }
    };

    FolderIterator entries(folder);
    for (std::string name = entries.First(false); !entries.AtEnd(); name = entries.Next()) {
        if (name.empty() || name[0] == '.')
            continue;
        // The entry's path is the bytes the folder gave, whatever their encoding.
        const FileURL path(folder, name);
        // A failing entry is skipped, with its reason; what it placed before the failure stays.
        DropFailure(
            [&] {
                std::unique_ptr<PlugInProvider> p = CreatePlugInProvider(path);
                if (!p) {
                    Refuse(path, std::string("it names no provider (no ") + kPlugInNameKey + ")");
                    return;
                }
                // Copied now, because p is empty after place and the name is tested once more.
                const LM_UniString pName = p->GetName();
                // The whole list passed in is searched, including providers it held before this
                // call, so the first holder of an identifier wins. Updates are not in that list
                // and hold no identifier against later entries.
                if (IProvider *holder = ClassIdHolder(providers, p->GetClassID())) {
                    Refuse(path, "its class identifier " +
                                     platform::Uuid(p->GetClassID()).ToString() +
                                     " is already that of \"" + Utf8(holder->GetName()) + "\"");
                    return; // deleted here
                }
                if (!isRoot) {
                    for (const char *rootOnly : kRootOnlyPlugInNames) {
                        if (NameIs(pName, rootOnly)) {
                            Refuse(path, std::string("the name \"") + rootOnly +
                                             "\" is kept for the plug-ins of the shared data "
                                             "folder");
                            return;
                        }
                    }
                }
                place(std::move(p));
                if (NameIs(pName, kUserDictionaryPlugInName)) {
                    // The same bundle is read a second time for a provider under another name,
                    // marked as user-dictionary only. It repeats the class identifier of p, so it
                    // is placed without the ClassIdHolder check, which would find p in the list.
                    std::unique_ptr<PlugInProvider> q = CreatePlugInProvider(path);
                    if (q) {
                        q->SetName(LM_UniString(ProviderManager::kUserDictionaryOnlyName));
                        q->SetUserDictionaryOnly(1);
                        place(std::move(q));
                    }
                }
            },
            [&](const LM_exception &e) { Refuse(path, e.what()); });
    }
    // Linking waits for the whole scan, since the folder may deliver an update before its base.
    LinkUpdatePlugIns(scanned);
}

void PlugInManager::LinkUpdatePlugIns(std::list<IProvider *> &scanned) {
    if (scanned.empty())
        return;
    std::map<std::string, PlugInProvider *> byName;
    for (IProvider *provider : scanned) {
        // Names are keyed in UTF-8 for the lookup by GetBaseName. Updates are entered too, and of
        // two plug-ins with one name the later replaces the earlier.
        if (auto *plugIn = dynamic_cast<PlugInProvider *>(provider))
            byName[Utf8(plugIn->GetName())] = plugIn;
    }
    for (IProvider *provider : scanned) {
        auto *u = dynamic_cast<PlugInProvider *>(provider);
        if (!u || !u->IsUpdate())
            continue;
        const auto base = byName.find(u->GetBaseName());
        // No base in this scan (or only itself): dropped.
        if (base == byName.end() || base->second == u) {
            Refuse(u->GetBundle(), "it updates \"" + u->GetBaseName() +
                                       "\", which is no plug-in of the same folder");
            continue;
        }
        PlugInProvider *b = base->second;
        // Both links are set before MergeUpdatePlugIn, which takes no argument and so is not told
        // the base by this call.
        u->SetBasePlugIn(b);
        b->AddUpdatePlugIn(u);
        u->MergeUpdatePlugIn();
    }
}

} // namespace quorlex
