/*
 * Serves spelling, hyphenation and thesaurus calls for one language by passing them to services
 * made from a single provider. The constructor tries to make all three and fails only when none
 * comes; a later call for a missing one tries again. Calls that need a service go through a
 * Require method, which turns a null service into an LM_exception naming the provider and
 * language. Queries then report first use before they forward the word. Results go back to the
 * caller, who hands them to the matching Release method for deletion.
 */
#include "core/LinguisticServiceImp.h"

#include "HyphenService.h"
#include "IHyphenWord.h"
#include "IServiceFactory.h"
#include "ISpellCheckedWord.h"
#include "IThesaurusWord.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "SpellingService.h"
#include "TextConversion.h"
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

// The provider's name as UTF-8, for messages.
std::string ProviderName(IProvider *provider) {
    // A null provider is spelled out as "(none)", so the constructor can build its error messages
    // before it has checked the provider.
    return provider ? UniCharsToUTF8String(provider->GetName().c_str()) : std::string("(none)");
}

// Makes a service of a provider that may offer none: its LM_exception leaves the service out,
// unless it says memory ran out. The refusal is noted in refusals ("spelling: error -301
// (MerLex: ...)"), so that a service object that gets no service at all can say why.
template <class Make> void MakeUnlessRefused(const char *kind, std::string &refusals, Make &&make) {
    // An empty refusal means success, so each failing path below must put some text into it.
    std::string refusal;
    try {
        if (!make())
            refusal = "none offered";
    } catch (const LM_exception &e) {
        // Only LM_exception is caught here; any other exception type passes straight through and
        // ends the construction.
        if (IsOutOfMemory(e))
            throw;
        refusal = "error " + std::to_string(e.ErrorCode());
        if (*e.what())
            refusal += std::string(" (") + e.what() + ")";
    }
    if (refusal.empty())
        return;
    // Refusals are joined in the order tried, for example "spelling: error -301; thesaurus: none
    // offered" when hyphenation succeeded and the exception carried no text.
    if (!refusals.empty())
        refusals += "; ";
    refusals += std::string(kind) + ": " + refusal;
}

} // namespace

void LinguisticServiceImp::SpellingServiceDeleter::operator()(
    SpellingService *service) const noexcept {
    // Taken out of the registry that holds it, whichever thread this is.
    SpellingManager::DeleteService(service);
}

// The dynamic_cast of a null provider gives a null factory, so a null provider and one that makes
// no services both end at the factory check below.
LinguisticServiceImp::LinguisticServiceImp(IProvider *provider_, unsigned short language_,
                                           std::string const &name_, unsigned short mode_)
    : provider(provider_), factory(dynamic_cast<IServiceFactory *>(provider_)), language(language_),
      name(name_), mode(mode_) {
    if (language == kLanguageUnknown)
        throw LM_exception(kErrorNotAvailable,
                           "No language given for the services of " + ProviderName(provider));
    if (!factory)
        throw LM_exception(kErrorNotAvailable, "No services for " + name + ": " +
                                                   ProviderName(provider) +
                                                   " is no provider that makes services");
    // A throw from here on releases the services made so far with the members that own them.
    std::string refusals;
    // Each getter stores its service in its member, so the lambda's result only tells whether one
    // was made.
    MakeUnlessRefused("spelling", refusals, [this] { return Spelling(); });
    MakeUnlessRefused("hyphenation", refusals, [this] { return Hyphenation(); });
    MakeUnlessRefused("thesaurus", refusals, [this] { return Thesaurus(); });
    if (!spelling && !hyphenation && !thesaurus)
        throw LM_exception(kErrorNotAvailable,
                           "No spelling, hyphenation or thesaurus service for " + name + " from " +
                               ProviderName(provider) + " (" + refusals + ")");
}

LinguisticServiceImp::~LinguisticServiceImp() {
    // The services are dropped explicitly because members are destroyed only after this body ends;
    // otherwise they would still exist while the unused dictionary service is being released.
    ReleaseServices();
    ReleaseUnusedDictionaryService();
}

void LinguisticServiceImp::ReleaseServices() noexcept {
    // Resetting an empty pointer does nothing, so services that were never made need no test. For
    // spelling the reset runs SpellingServiceDeleter, which goes through the manager.
    spelling.reset();
    hyphenation.reset();
    thesaurus.reset();
}

SpellingService *LinguisticServiceImp::Spelling() {
    // A null member means either not yet tried or refused so far. Nothing records a refusal, so
    // each call asks the factory again until it returns a service.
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
        // Without a manager instance the member stays null and the caller sees the same result as
        // a refusal.
        if (HyphenManager *manager = HyphenManager::GetInstance())
            hyphenation.reset(manager->CreateHyphenationService(factory, name, mode));
    }
    return hyphenation.get();
}

ThesaurusService *LinguisticServiceImp::Thesaurus() {
    if (!thesaurus && factory) {
        // Unlike hyphenation, which is asked for by language name, the thesaurus is asked for by
        // language number.
        if (ThesaurusManager *manager = ThesaurusManager::GetInstance())
            thesaurus.reset(manager->CreateThesaurusService(factory, language, mode));
    }
    return thesaurus.get();
}

// For a provider MerLex and the name en_US, RequireSpelling gets "Spelling service not supported:
// MerLex offers no spelling service for en_US".
std::string LinguisticServiceImp::NotOffered(const char *message, const char *kind) const {
    return std::string(message) + ": " + ProviderName(provider) + " offers no " + kind +
           " service for " + name;
}

SpellingService *LinguisticServiceImp::RequireSpelling() {
    if (SpellingService *service = Spelling())
        return service;
    throw LM_exception(kErrorServiceNotOffered,
                       NotOffered("Spelling service not supported", "spelling"));
}

HyphenService *LinguisticServiceImp::RequireHyphenation() {
    if (HyphenService *service = Hyphenation())
        return service;
    throw LM_exception(kErrorServiceNotOffered,
                       NotOffered("Hyphenation service not supported", "hyphenation"));
}

// The message is the name of the public method that was called, so the exception tells which of
// the two thesaurus queries failed.
ThesaurusService *LinguisticServiceImp::RequireThesaurus(const char *message) {
    if (ThesaurusService *service = Thesaurus())
        return service;
    throw LM_exception(kErrorServiceNotOffered, NotOffered(message, "thesaurus"));
}

void LinguisticServiceImp::ReportFirstUse(bool &logged, const char *serviceType) {
    // The flag is tested first, so once a use is recorded later queries return without asking for
    // the logger.
    if (logged || !UsageLogger::AnySessionOpen())
        return;
    // Null after the library's termination. While logging is not set up the flag stays false,
    // so the first use after set-up is the one reported.
    std::shared_ptr<UsageLogger> logger = UsageLogger::GetInstance();
    // The flag is set only when the logger returns true, so a record it did not take is tried
    // again at the next use. The provider cannot be null here, since construction fails without a
    // factory.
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
        // The service is obtained before the report, so a query that fails for lack of a service
        // leaves no usage record.
        SpellingService *service = RequireSpelling();
        ReportFirstUse(spellingLogged, UsageLogger::kSpellingUsage);
        return service->IsWord(word);
    });
}

unsigned LinguisticServiceImp::GetSpellingStatus() {
    // Status, suggestions and context calls do not report usage; for spelling only IsWord does.
    return LetOnlyLMExceptions([&] { return RequireSpelling()->GetStatus(); });
}

ISpellCheckedWord *LinguisticServiceImp::GetSuggestions(LM_UniString const &word) {
    return LetOnlyLMExceptions([&] { return RequireSpelling()->GetSuggestions(word); });
}

void LinguisticServiceImp::ReleaseSpellCheckedWord(ISpellCheckedWord *word) {
    // Deletes the result directly without asking for the service, so a release works even when no
    // spelling service can be made. Null is harmless to delete.
    LetOnlyLMExceptions([&] { delete word; });
}

void LinguisticServiceImp::SetContext(unsigned context) {
    // This may create the spelling service, because the context is handed on and not kept here for
    // a later one.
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
        // Both thesaurus queries share one flag, so whichever is recorded first is the only one
        // recorded.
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
        // The members are tested directly because calling Spelling() or Hyphenation() would create
        // a missing service. The thesaurus service is not told.
        if (spelling)
            spelling->SetDictionaryUsage(usage);
        if (hyphenation)
            hyphenation->SetDictionaryUsage(usage);
    });
}

} // namespace quorlex
