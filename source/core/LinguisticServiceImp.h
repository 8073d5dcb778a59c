#pragma once
// LinguisticServiceImp: the library's LM_LinguisticService. It holds up to three provider
// services (spelling, hyphenation, thesaurus) of one language, creates each on first need
// (and tries again on later calls while the provider gives none), forwards every call to it,
// and reports the first use of each kind of service to the usage logger. Used by one thread
// at a time, which may differ from the thread that made it.

#include "LM_LinguisticService.h"
#include "LM_UniString.h"

#include <memory>
#include <string>
#include <vector>

namespace quorlex {

class HyphenService;
class IProvider;
class IServiceFactory;
class SpellingService;
class ThesaurusService;

class LinguisticServiceImp : public LM_LinguisticService {
public:
    // LM_exception(-201) for language 0, and when the provider gives none of the three
    // services (a provider that is not a service factory gives none); its message names the
    // language, the provider and what each service's creation answered. A provider's
    // LM_exception only leaves its service out; running out of memory, or any other exception,
    // ends the construction, with every service made so far released.
    LinguisticServiceImp(IProvider *provider, unsigned short language, std::string const &name,
                         unsigned short mode);
    // Unregisters and deletes the spelling service, deletes the other two, then lets the
    // thread's unused dictionary service go.
    ~LinguisticServiceImp() override;

    unsigned short GetLanguage() override;
    std::string GetName() override;
    bool IsWord(LM_UniString const &word) override;
    unsigned GetSpellingStatus() override;
    ISpellCheckedWord *GetSuggestions(LM_UniString const &word) override;
    void ReleaseSpellCheckedWord(ISpellCheckedWord *word) override;
    void SetContext(unsigned context) override;
    IHyphenWord *Hyphenate(LM_UniString const &word) override;
    void ReleaseHyphenWord(IHyphenWord *word) override;
    IThesaurusWord *QueryThesaurusWord(LM_UniString const &word) override;
    void ReleaseThesaurusWord(IThesaurusWord *word) override;
    void GetThesaurusSuggestions(LM_UniString const &word, std::vector<LM_UniString> &out) override;

    // Passes the usage to the spelling and hyphenation services that exist already; creates
    // none and keeps the mode new services get.
    virtual void SetDictionaryUsage(unsigned short usage);

private:
    LinguisticServiceImp(const LinguisticServiceImp &) = delete;
    LinguisticServiceImp &operator=(const LinguisticServiceImp &) = delete;

    // The getters: the service, made on first use; null while the provider gives none. A
    // spelling service is registered for the calling thread as soon as it is made.
    SpellingService *Spelling();
    HyphenService *Hyphenation();
    ThesaurusService *Thesaurus();
    // The service or LM_exception(-202, message + what was asked of whom).
    SpellingService *RequireSpelling();
    HyphenService *RequireHyphenation();
    ThesaurusService *RequireThesaurus(const char *message);
    // "message: Provider offers no kind service for en_US".
    std::string NotOffered(const char *message, const char *kind) const;
    // One usage record for the first use of a kind of service, once logging is set up.
    void ReportFirstUse(bool &logged, const char *serviceType);
    void ReleaseServices() noexcept;

    // A spelling service is taken out of the registry that holds it before it is deleted.
    struct SpellingServiceDeleter {
        void operator()(SpellingService *service) const noexcept;
    };

    IProvider *provider;      // not owned
    IServiceFactory *factory; // the provider as a service factory; null when it is none
    unsigned short language;
    std::string name;
    unsigned short mode;
    std::unique_ptr<SpellingService, SpellingServiceDeleter> spelling;
    std::unique_ptr<HyphenService> hyphenation;
    std::unique_ptr<ThesaurusService> thesaurus;
    bool spellingLogged = false;
    bool hyphenationLogged = false;
    bool thesaurusLogged = false;
};

} // namespace quorlex
