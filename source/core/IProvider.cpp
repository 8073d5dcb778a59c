#include "IProvider.h"

#include "core/LetOnlyLMExceptions.h"
#include "core/NameIs.h"
#include "core/ProviderManager.h"

namespace quorlex {

IProvider::IProvider() = default;

IProvider::~IProvider() = default;

// These entries reach the provider, which may be a plug-in's: only LM_exception leaves them.

void IProvider::GetServiceTypes(std::vector<unsigned short> &out) {
    LetOnlyLMExceptions([&] { out = GetServiceTypeList(); });
}

void IProvider::GetLanguages(std::vector<unsigned short> &out, unsigned short serviceType) {
    LetOnlyLMExceptions([&] { out = GetLanguageList(serviceType); });
}

void IProvider::GetDictionarySets(unsigned short serviceType,
                                  std::vector<unsigned short> const &languages,
                                  std::vector<IDictionarySet *> &out) {
    LetOnlyLMExceptions([&] { out = GetDictionarySetList(serviceType, languages); });
}

void IProvider::GetCapabilities(std::set<unsigned short> &out) {
    LetOnlyLMExceptions([&] { out = GetCapabilitySet(); });
}

LM_UniString IProvider::DisplayLocalizedName(std::string uiLocale) {
    LM_UniString name = GetName();
    // Only the provider of user dictionaries alone has a name users see translated.
    if (NameIs(name, ProviderManager::kUserDictionaryOnlyName))
        return ProviderManager::Instance().LookupProviderDisplayName("userdictionaryonly",
                                                                     uiLocale);
    return name;
}

} // namespace quorlex
