#pragma once
// OSXBuildinSpellingService: the spelling service of the operating system's provider. It checks
// words and asks for corrections through the spell-checker framework, in the code of its
// language. A service is used by one thread at a time; services of different languages on
// different threads share the framework through its language lock (SpellCheckFramework.h).

#include "SpellingService.h"

#include <boost/shared_ptr.hpp>

namespace quorlex {

class DictionaryService;
class OSXBuildinLinguisticServiceProvider;

class OSXBuildinSpellingService : public SpellingService {
public:
    // The longest guess taken whole, in UTF-16 units; a longer one is cut (at a character
    // boundary) to fit the copy buffer with its terminating zero.
    static constexpr unsigned long kGuessBufferUnits = 2048;

    // The language is the dictionary service's; the dictionary service is not kept.
    // LM_exception(-1) for an empty dictionary service. Only made once the framework loaded.
    OSXBuildinSpellingService(OSXBuildinLinguisticServiceProvider *provider,
                              const boost::shared_ptr<DictionaryService> &dictionaries);
    ~OSXBuildinSpellingService() override;

    // True when the framework took the language and finds nothing misspelled in the word.
    // The status is never changed (it stays 1).
    bool IsWord(LM_UniString const &word) override;
    // The framework's guesses in its order, each once; null when it has none.
    // LM_exception(-2) when the list cannot be allocated.
    ISpellCheckedWord *GetSuggestions(LM_UniString const &word) override;
    // The framework has no such options: these do nothing.
    void SetCaseSensitive(bool caseSensitive) override;
    void SetDictionaryUsage(unsigned short usage) override;
    void SetContext(unsigned context) override;
};

} // namespace quorlex
