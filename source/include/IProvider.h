#pragma once
// The interface every provider (an engine that offers linguistic services) implements.

#include "LM_Export.h"
#include "LM_UniString.h"
#include "platform/CFUUIDBytes.h"

#include <list>
#include <set>
#include <string>
#include <vector>

namespace quorlex {

class IDictionarySet;

class LM_EXPORT IProvider {
public:
    IProvider();
    virtual ~IProvider();

    // The provider's name ("Meridian", a plug-in's declared name, "User Dictionary Only").
    virtual LM_UniString GetName() = 0;
    // A constant per built-in provider, a plug-in's class identifier.
    virtual CFUUIDBytes GetClassID() = 0;
    // out = a copy of GetServiceTypeList().
    virtual void GetServiceTypes(std::vector<unsigned short> &out);
    // out = a copy of GetLanguageList(serviceType).
    virtual void GetLanguages(std::vector<unsigned short> &out, unsigned short serviceType);
    // The display name of a language in a user-interface language.
    virtual LM_UniString GetLanguageDisplayName(unsigned short language,
                                                unsigned short uiLanguage) = 0;
    // The provider's dictionaries of a service and language, owned by the provider; null or
    // LM_exception (-202 service not offered, -201 language not offered) when there are none.
    virtual IDictionarySet *GetDictionarySet(unsigned short serviceType,
                                             unsigned short language) = 0;
    // out = GetDictionarySetList(serviceType, languages).
    virtual void GetDictionarySets(unsigned short serviceType,
                                   std::vector<unsigned short> const &languages,
                                   std::vector<IDictionarySet *> &out);
    // out = a copy of GetCapabilitySet().
    virtual void GetCapabilities(std::set<unsigned short> &out);
    // Switches a spelling option on (off) for the provider and the live spelling services of
    // the calling thread.
    virtual void EnableCapability(unsigned short capabilityId) = 0;
    virtual void DisableCapability(unsigned short capabilityId) = 0;
    virtual bool IsCapabilityEnabled(unsigned short capabilityId) = 0;
    // Spelling of a language accepts (no longer accepts) compounds; a no-op where the
    // provider has no compounds.
    virtual void EnableCompoundWords(unsigned short language) = 0;
    virtual void DisableCompoundWords(unsigned short language) = 0;
    // True when this provider is the registry's default for "en_US" spelling.
    virtual bool IsDefaultProvider() = 0;
    virtual std::vector<unsigned short> const &GetServiceTypeList() = 0;
    // The language numbers offered for a service type; 1 ("lang_neutral") in a plug-in's list
    // matches every language.
    virtual std::vector<unsigned short> const &GetLanguageList(unsigned short serviceType) = 0;
    virtual std::set<unsigned short> const &GetCapabilitySet() = 0;
    // GetDictionarySet for each language, in the given order.
    virtual std::vector<IDictionarySet *>
    GetDictionarySetList(unsigned short serviceType,
                         std::vector<unsigned short> const &languages) = 0;
    virtual bool IsBlockBased() = 0;
    // Appends the update providers linked to this one.
    virtual void AppendUpdateProviders(std::list<IProvider *> &out) = 0;

    // The provider's name for users: the localised name of the "User Dictionary Only"
    // provider in uiLocale, every other provider's GetName() unchanged. Errors of the
    // display-name files pass through as std::runtime_error.
    LM_UniString DisplayLocalizedName(std::string uiLocale);

private:
    IProvider(const IProvider &) = delete;
    IProvider &operator=(const IProvider &) = delete;
};

} // namespace quorlex
