#include "core/LinguisticServiceImp.h"

#include "HyphenService.h"
#include "IHyphenWord.h"
#include "IServiceFactory.h"
#include "ISpellCheckedWord.h"
#include "IThesaurusWord.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"
#include "ThesaurusService.h"
#include "core/DictionaryServiceRelease.h"
#include "core/ErrorCodes.h"
#include "core/HyphenManager.h"
#include "core/LetOnlyLMExceptions.h"
#include "core/SpellingManager.h"
#include "core/ThesaurusManager.h"
#include "core/UsageLogger.h"

namespace quorlex {

LM_LinguisticService::~LM_LinguisticService() = default;

namespace {

// Makes a service of a provider that may offer none: its LM_exception leaves the service out,
// unless it says memory ran out.
template <class Make> void MakeUnlessRefused(Make &&make) {
    try {
        make();
    } catch (const LM_exception &e) {
        if (IsOutOfMemory(e))
            throw;
    }
}

} // namespace

void LinguisticServiceImp::SpellingServiceDeleter::operator()(
    SpellingService *service) const noexcept {
    // Taken out of the registry that holds it, whichever thread this is.
    SpellingManager::DeleteService(service);
}

LinguisticServiceImp::LinguisticServiceImp(IProvider *provider_, unsigned short language_,
                                           std::string const &name_, unsigned short mode_)
    : provider(provider_), factory(dynamic_cast<IServiceFactory *>(provider_)), language(language_),
      name(name_), mode(mode_) {
    if (language == kLanguageUnknown)
        throw LM_exception(kErrorNotAvailable);
    // A throw from here on releases the services made so far with the members that own them.
    MakeUnlessRefused([this] { Spelling(); });
    MakeUnlessRefused([this] { Hyphenation(); });
    MakeUnlessRefused([this] { Thesaurus(); });
    if (!spelling && !hyphenation && !thesaurus)
        throw LM_exception(kErrorNotAvailable);
}

LinguisticServiceImp::~LinguisticServiceImp() {
    ReleaseServices();
    ReleaseUnusedDictionaryService();
}

void LinguisticServiceImp::ReleaseServices() noexcept {
    spelling.reset();
    hyphenation.reset();
    thesaurus.reset();
}

SpellingService *LinguisticServiceImp::Spelling() {
    if (!spelling && factory) {
        spelling.reset(factory->CreateSpellingService(language, mode));
        // Registered as soon as it exists, so that capability switches reach a service made
        // by a later retry too.
        if (SpellingManager *manager = SpellingManager::GetInstance())
            manager->Register(spelling.get());
    }
    return spelling.get();
}

HyphenService *LinguisticServiceImp::Hyphenation() {
    if (!hyphenation && factory) {
        if (HyphenManager *manager = HyphenManager::GetInstance())
            hyphenation.reset(manager->CreateHyphenationService(factory, name, mode));
    }
    return hyphenation.get();
}

ThesaurusService *LinguisticServiceImp::Thesaurus() {
    if (!thesaurus && factory) {
        if (ThesaurusManager *manager = ThesaurusManager::GetInstance())
            thesaurus.reset(manager->CreateThesaurusService(factory, language, mode));
    }
    return thesaurus.get();
}

SpellingService *LinguisticServiceImp::RequireSpelling() {
    if (SpellingService *service = Spelling())
        return service;
    throw LM_exception(kErrorServiceNotOffered, "Spelling service not supported");
}

HyphenService *LinguisticServiceImp::RequireHyphenation() {
    if (HyphenService *service = Hyphenation())
        return service;
    throw LM_exception(kErrorServiceNotOffered, "Hyphenation service not supported");
}

ThesaurusService *LinguisticServiceImp::RequireThesaurus(const char *message) {
    if (ThesaurusService *service = Thesaurus())
        return service;
    throw LM_exception(kErrorServiceNotOffered, message);
}

void LinguisticServiceImp::ReportFirstUse(bool &logged, const char *serviceType) {
    if (logged || !UsageLogger::AnySessionOpen())
        return;
    // Null after the library's termination. While logging is not set up the flag stays false,
    // so the first use after set-up is the one reported.
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    if (logger && logger->IsEnabled() &&
        logger->LogLinguisticUsage(provider->GetName(), name, serviceType))
        logged = true;
}

unsigned short LinguisticServiceImp::GetLanguage() { return language; }

std::string LinguisticServiceImp::GetName() {
    return LetOnlyLMExceptions([&] { return name; });
}

bool LinguisticServiceImp::IsWord(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] {
        SpellingService *service = RequireSpelling();
        ReportFirstUse(spellingLogged, UsageLogger::kSpellingUsage);
        return service->IsWord(word);
    });
}

unsigned LinguisticServiceImp::GetSpellingStatus() {
    return LetOnlyLMExceptions([&] { return RequireSpelling()->GetStatus(); });
}

ISpellCheckedWord *LinguisticServiceImp::GetSuggestions(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] { return RequireSpelling()->GetSuggestions(word); });
}

void LinguisticServiceImp::ReleaseSpellCheckedWord(ISpellCheckedWord *word) {
    LetOnlyLMExceptions([&] { delete word; });
}

void LinguisticServiceImp::SetContext(unsigned context) {
    LetOnlyLMExceptions([&] { RequireSpelling()->SetContext(context); });
}

IHyphenWord *LinguisticServiceImp::Hyphenate(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] {
        HyphenService *service = RequireHyphenation();
        ReportFirstUse(hyphenationLogged, UsageLogger::kHyphenUsage);
        return service->Hyphenate(word);
    });
}

void LinguisticServiceImp::ReleaseHyphenWord(IHyphenWord *word) {
    LetOnlyLMExceptions([&] { delete word; });
}

IThesaurusWord *LinguisticServiceImp::QueryThesaurusWord(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] {
        ThesaurusService *service = RequireThesaurus("QueryThesaurusWord");
        ReportFirstUse(thesaurusLogged, UsageLogger::kThesaurusUsage);
        return service->LookUp(word);
    });
}

void LinguisticServiceImp::ReleaseThesaurusWord(IThesaurusWord *word) {
    LetOnlyLMExceptions([&] { delete word; });
}

void LinguisticServiceImp::GetThesaurusSuggestions(LM_UniString const &word,
                                                   std::vector<LM_UniString> &out) {
    LetOnlyLMExceptions([&] {
        ThesaurusService *service = RequireThesaurus("GetThesaurusSuggestions");
        ReportFirstUse(thesaurusLogged, UsageLogger::kThesaurusUsage);
        service->GetSuggestions(word, out);
    });
}

void LinguisticServiceImp::SetDictionaryUsage(unsigned short usage) {
    LetOnlyLMExceptions([&] {
        if (spelling)
            spelling->SetDictionaryUsage(usage);
        if (hyphenation)
            hyphenation->SetDictionaryUsage(usage);
    });
}

} // namespace quorlex
