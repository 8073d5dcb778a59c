#include "plugins/PlugInDictionaryService.h"

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IProvider.h"
#include "LM_exception.h"
#include "core/DropFailure.h"
#include "core/NameIs.h"
#include "core/ProviderManager.h"
#include "plugins/PlugInFailures.h"
#include "plugins/PlugInUserDictionary.h"
#include "plugins/PlugInUserDictionaryAccess.h"
#include "userdict/UserDictionary.h"

#include <memory>

namespace quorlex {

namespace {

// A user-dictionary object of the plug-in, with the reference QueryInterface gave.
boost::intrusive_ptr<IQVPUserDictionary> NewUserDictionaryObject(IQVPProvider *plugin,
                                                                 const PlugInFailure &failure) {
    void *object = nullptr;
    if (!plugin ||
        CallPlugIn(failure,
                   [&] { return plugin->QueryInterface(IID_IQVPUserDictionary, &object); }) < 0 ||
        !object)
        throw LM_exception(failure.code, failure.text);
    return boost::intrusive_ptr<IQVPUserDictionary>(static_cast<IQVPUserDictionary *>(object),
                                                    false);
}

} // namespace

PlugInDictionaryService::PlugInDictionaryService(IProvider *provider_, IQVPProvider *plugin_,
                                                 IDictionarySet *userDictionaries_,
                                                 IDictionarySet *neutralUserDictionaries_,
                                                 std::string const &locale_)
    : DictionaryService(provider_), userDictionaries(userDictionaries_),
      neutralUserDictionaries(neutralUserDictionaries_),
      language(userDictionaries_ ? userDictionaries_->GetLanguage() : kLanguageUnknown),
      locale(locale_), plugin(plugin_) {
    // Load swallows what CopyOf throws, so a plug-in that refuses an object leaves shorter lists
    // and does not make construction fail.
    Load();
}

PlugInDictionaryService::PlugInDictionaryService(IProvider *provider_, std::string const &locale_)
    : DictionaryService(provider_), language(ProviderManager::Instance().GetLanguageIndex(locale_)),
      locale(locale_) {}

void PlugInDictionaryService::CopyDetach::operator()(PlugInUserDictionary *copy) const noexcept {
    // Runs only as a copy goes (with the service, or when attaching it failed).
    try {
        DetachUserDictionaryCopy(copy, dictionary);
    } catch (...) {
        // The dictionary forgets the copy in any case below; nothing is left to do.
    }
    delete copy;
}

PlugInDictionaryService::~PlugInDictionaryService() {
    // Every copy is detached from its dictionary and deleted while the rest of the service (the
    // locale the copies read) is still there.
    copies.clear();
}

unsigned short PlugInDictionaryService::GetLanguage() { return language; }

void PlugInDictionaryService::Reload() { Load(); }

void PlugInDictionaryService::RemoveDictionary(IDictionary *dictionary) {
    const auto found = copies.find(dictionary);
    if (found == copies.end())
        return;
    // The dictionary is going: its copy is deleted without being detached from it.
    std::unique_ptr<PlugInUserDictionary> going(found->second.release());
    copies.erase(found);
}

void PlugInDictionaryService::Load() {
    added.clear();
    excluded.clear();
    const bool userDictionaryOnly =
        provider && NameIs(provider->GetName(), ProviderManager::kUserDictionaryOnlyName);
    // A failure ends the loading quietly: the lists keep what was appended before it.
    DropFailure([&] {
        if (neutralUserDictionaries) {
            for (auto it = neutralUserDictionaries->Begin(); it != neutralUserDictionaries->End();
                 ++it) {
                if (userDictionaryOnly && NameIs((*it)->GetName(), kProductsDictionaryName))
                    continue;
                Handle(*it);
            }
        }
        if (userDictionaries) {
            for (auto it = userDictionaries->Begin(); it != userDictionaries->End(); ++it)
                Handle(*it);
        }
    });
}

void PlugInDictionaryService::Handle(IDictionary *dictionary) {
    if (!dictionary)
        return;
    if (dictionary->IsActive()) {
        PlugInUserDictionary *copy = CopyOf(dictionary);
        added.push_back(copy->GetAddedObject());
        excluded.push_back(copy->GetExcludedObject());
        return;
    }
    const auto found = copies.find(dictionary);
    if (found != copies.end())
        RemoveObjects(found->second.get());
}

void PlugInDictionaryService::RemoveObjects(const PlugInUserDictionary *copy) {
    added.remove(copy->GetAddedObject());
    excluded.remove(copy->GetExcludedObject());
}

PlugInUserDictionary *PlugInDictionaryService::CopyOf(IDictionary *dictionary) {
    const auto found = copies.find(dictionary);
    if (found != copies.end())
        return found->second.get();
    // Two separate objects, asked for in this order: the added words', then the excluded words'.
    boost::intrusive_ptr<IQVPUserDictionary> addedObject =
        NewUserDictionaryObject(plugin.get(), kPlugInUserDictionaryAdded);
    boost::intrusive_ptr<IQVPUserDictionary> excludedObject =
        NewUserDictionaryObject(plugin.get(), kPlugInUserDictionaryExcluded);
    // When attaching fails, only this copy is undone (detached and deleted by its holder): the
    // copies made before it stay attached and their objects stay in the lists, so nothing there
    // refers to a detached copy.
    AttachedCopy copy(
        new PlugInUserDictionary(this, std::move(addedObject), std::move(excludedObject), &locale),
        CopyDetach{dictionary});
    AttachUserDictionaryCopy(copy.get(), dictionary);
    PlugInUserDictionary *kept = copy.get();
    copies.emplace(dictionary, std::move(copy));
    return kept;
}

} // namespace quorlex
