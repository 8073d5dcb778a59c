#include "plugins/PlugInDictionaryService.h"

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IProvider.h"
#include "LM_exception.h"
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
    if (!plugin || plugin->QueryInterface(IID_IQVPUserDictionary, &object) < 0 || !object)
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
    Load();
}

PlugInDictionaryService::PlugInDictionaryService(IProvider *provider_, std::string const &locale_)
    : DictionaryService(provider_), language(ProviderManager::Instance().GetLanguageIndex(locale_)),
      locale(locale_) {}

PlugInDictionaryService::~PlugInDictionaryService() {
    for (auto &entry : copies) {
        try {
            DetachUserDictionaryCopy(entry.second, entry.first);
        } catch (...) {
            // The dictionary forgets the copy in any case below; nothing is left to do.
        }
        delete entry.second;
    }
    copies.clear();
}

unsigned short PlugInDictionaryService::GetLanguage() { return language; }

void PlugInDictionaryService::Reload() { Load(); }

void PlugInDictionaryService::RemoveDictionary(IDictionary *dictionary) {
    const auto found = copies.find(dictionary);
    if (found == copies.end())
        return;
    delete found->second;
    copies.erase(found);
}

void PlugInDictionaryService::Load() {
    added.clear();
    excluded.clear();
    const bool userDictionaryOnly =
        provider && NameIs(provider->GetName(), ProviderManager::kUserDictionaryOnlyName);
    try {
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
    } catch (...) {
        // The lists keep what was appended before the failure.
    }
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
        RemoveObjects(found->second);
}

void PlugInDictionaryService::RemoveObjects(const PlugInUserDictionary *copy) {
    added.remove(copy->GetAddedObject());
    excluded.remove(copy->GetExcludedObject());
}

PlugInUserDictionary *PlugInDictionaryService::CopyOf(IDictionary *dictionary) {
    const auto found = copies.find(dictionary);
    if (found != copies.end())
        return found->second;
    // Two separate objects, asked for in this order: the added words', then the excluded words'.
    boost::intrusive_ptr<IQVPUserDictionary> addedObject =
        NewUserDictionaryObject(plugin, kPlugInUserDictionaryAdded);
    boost::intrusive_ptr<IQVPUserDictionary> excludedObject =
        NewUserDictionaryObject(plugin, kPlugInUserDictionaryExcluded);
    std::unique_ptr<PlugInUserDictionary> copy(
        new PlugInUserDictionary(this, std::move(addedObject), std::move(excludedObject), &locale));
    try {
        AttachUserDictionaryCopy(copy.get(), dictionary);
    } catch (...) {
        // Only the copy that failed is undone: the copies made before it stay attached and
        // their objects stay in the lists, so nothing there refers to a detached copy.
        try {
            DetachUserDictionaryCopy(copy.get(), dictionary);
        } catch (...) {
        }
        throw;
    }
    copies.emplace(dictionary, copy.get());
    return copy.release();
}

} // namespace quorlex
