#pragma once
// MeridianSpellingService: the built-in provider's spelling service for one language. A word
// is classified in its sentence by the engine's parser (repeated words, sentence starts, words
// the options ignore), verified on an engine search path of the user dictionaries' stores and
// the language's lexicons, and corrected from the same path. The path is rebuilt whenever the
// user dictionaries change; a new path is built aside and only then put in place.
//
// Concurrency: a service belongs to the thread that made it and takes no lock. The lexicons in
// its path are shared with other threads' services; the engine lets any threads search them at
// once, each with its own contexts.

#include "SpellingService.h"
#include "engine/correct/correct.h"
#include "engine/verify/verify.h"
#include "meridian/MerParser.h"

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <memory>
#include <set>

namespace quorlex {

class IServiceFactory;
class MeridianDictionaryService;

// Statuses a check leaves (SpellingStatus).
constexpr unsigned kSpellingCorrect = 0;
constexpr unsigned kSpellingNotFound = 1;
constexpr unsigned kSpellingRepeatedWord = 2;
constexpr unsigned kSpellingUncapitalizedStart = 3;

// The moments of a text that SetContext is told of (SpellingContext).
constexpr unsigned kSpellingContextNewText = 0;
constexpr unsigned kSpellingContextEndText = 1;

class MeridianSpellingService : public SpellingService {
public:
    // Builds the search path for the usage (LM_DictUseType) and listens to the dictionary
    // service. The search path's LM_exception passes on.
    MeridianSpellingService(IServiceFactory *provider,
                            const boost::shared_ptr<MeridianDictionaryService> &dictionaries,
                            unsigned short usage);
    ~MeridianSpellingService() override;

    // On kUserDictionariesChanged: the path is rebuilt (after the own dictionary service was marked
    // stale when the change came from the "lang_neutral" one).
    void OnDictionaryChanged(DictionaryService *source, unsigned const &event) override;
    bool IsWord(LM_UniString const &word) override;
    // Leaves the status (kSpellingCorrect, kSpellingNotFound, kSpellingRepeatedWord or
    // kSpellingUncapitalizedStart); *contextReset receives the engine's detail flag.
    bool CheckWord(LM_UniString const &word, bool *contextReset) override;
    ISpellCheckedWord *GetSuggestions(LM_UniString const &word) override;
    void SetCaseSensitive(bool caseSensitive) override;
    void SetDictionaryUsage(unsigned short usage) override;
    // kSpellingContextNewText a new text begins, kSpellingContextEndText the text ends; other
    // values are ignored.
    void SetContext(unsigned context) override;
    void EnableCapability(unsigned short capabilityId) override;
    void DisableCapability(unsigned short capabilityId) override;
    bool IsCapabilityEnabled(unsigned short capabilityId) override;

    const boost::shared_ptr<MeridianDictionaryService> &GetDictionaryService() const {
        return dictionaries;
    }
    // The verification flags the context was last set up with.
    std::uint32_t GetVerifyFlags() const { return verifyFlags; }
    // False after a rebuild that failed: every word is then refused until the next rebuild.
    bool HasSearchPath() const { return searchPath != nullptr; }

private:
    struct SearchPathFree {
        void operator()(mer_searchpath *path) const;
    };
    typedef std::unique_ptr<mer_searchpath, SearchPathFree> SearchPath;

    // Builds the search path aside and moves the contexts to it; when the build fails the
    // service is left without a path.
    void Initialise();
    // Frees the correction context's tables and the path.
    void DropSearchPath();
    std::uint32_t VerifyFlags(bool caseSensitiveOn) const;
    // The word's class in its sentence: ignored by an option, ordinary, repeated, a sentence
    // start or an uncapitalised sentence start.
    int ClassifyWord(const char *word8);
    bool VerifyNative(const char *text, bool &contextReset);
    bool VerifyUnicode(const LM_UniString &word, bool &contextReset);
    // A lone "$", "^" or "~" is correct.
    bool AcceptLoneSymbol(bool &contextReset);

    IServiceFactory *factory;
    // All but case-sensitive checking, which caseSensitive holds.
    std::set<unsigned short> enabledCapabilities;
    MerParser parser;
    std::uint64_t ignoreMask;
    bool caseSensitive;
    bool ignoreSingleLetters;
    boost::shared_ptr<MeridianDictionaryService> dictionaries;
    std::uint32_t engineLanguage;
    unsigned short usage;
    mer_verify_ctx verifyContext;
    mer_correct_ctx correctContext;
    SearchPath searchPath;
    std::uint32_t verifyFlags;
};

} // namespace quorlex
