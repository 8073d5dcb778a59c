#pragma once
// MeridianThesaurusService: the built-in provider's thesaurus for one language, over the
// engine's thesaurus file and its phonetic data, and MeridianThesaurusWord, a word found in it
// whose meanings and related words are read from the engine on demand. The engine keeps one
// lookup at a time: the service remembers which word's lookup it holds and looks a word up
// again when another word is asked about.
//
// Concurrency: a service and its words belong to one thread; nothing locks.

#include "IThesaurusWord.h"
#include "ThesaurusService.h"

#include <cstdint>
#include <memory>
#include <set>

namespace quorlex {

class IServiceFactory;
class MeridianThesaurusWord;
struct mer_cache;
struct mer_phon;
struct mer_thes;

class MeridianThesaurusService : public ThesaurusService {
public:
    // LM_exception(kErrorServiceNotOffered, "No thesaurus for <locale> in the Meridian
    // dictionary folder <folder>") when the language has none, (kErrorInternal, "Thesaurus:
    // <file>: ..." or "phon: <file>: ...") when it or its phonetic data cannot be opened.
    MeridianThesaurusService(IServiceFactory *provider, unsigned short language);
    // Words still held by the host answer nothing afterwards.
    ~MeridianThesaurusService() override;

    // A new word owned by the caller, or null when the thesaurus has no meaning for it.
    // LM_exception(kErrorWordTooLong, "The word length exceed MAX_WORD") for more than 63 units.
    IThesaurusWord *LookUp(LM_UniString const &word) override;
    // Corrections of the word that are thesaurus entries, in the engine's order.
    void GetSuggestions(LM_UniString const &word, std::vector<LM_UniString> &out) override;

    // Meaning index (from 0) of a word: its supplementary text, its label and its text.
    void GetMeaningStrings(MeridianThesaurusWord *word, unsigned short index, LM_UniString &first,
                           LM_UniString &second, LM_UniString &third);
    // The words of one relation (0 to 4) of meaning index of a word.
    void GetRelatedWords(MeridianThesaurusWord *word, unsigned short index, unsigned short relation,
                         std::vector<LM_UniString> &out);

    // The words a lookup made, which tell the service when they go.
    void Forget(MeridianThesaurusWord *word);

private:
    // Makes the engine's lookup the word's, when it holds another one.
    void LookUpAgain(MeridianThesaurusWord *word);

    std::uint32_t engineLanguage;
    MeridianThesaurusWord *current; // the word the engine's lookup belongs to; not owned
    std::unique_ptr<mer_cache, int (*)(mer_cache *)> pageCache;
    std::unique_ptr<mer_phon, void (*)(mer_phon *)> phonetic;
    std::unique_ptr<mer_thes, void (*)(mer_thes *)> thesaurus;
    std::set<MeridianThesaurusWord *> words; // alive, not owned
};

class MeridianThesaurusWord : public IThesaurusWord {
public:
    MeridianThesaurusWord(MeridianThesaurusService *service, const LM_UniString &word,
                          unsigned short meaningCount);
    ~MeridianThesaurusWord() override;

    unsigned short GetMeaningCount() override;
    void GetRelatedWords(ThesaurusMeaningIterator const &meaning, unsigned short relation,
                         std::vector<LM_UniString> &out) override;
    // The meaning's record; three empty strings at and past the meaning count. A record
    // asked for twice in a row is handed out again without asking the engine.
    ThesaurusMeaningStrings *GetMeaning(unsigned short index) override;

    const LM_UniString &GetWord() const { return word; }
    // The service went: the word answers nothing from now on.
    void Orphan() { service = nullptr; }

private:
    MeridianThesaurusService *service; // not owned; null once it went
    LM_UniString word;
    unsigned short meaningCount;
    std::unique_ptr<ThesaurusMeaningStrings> record;
    unsigned short cachedIndex;
};

} // namespace quorlex
