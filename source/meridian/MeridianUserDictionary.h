#pragma once
// The engine-side copy of a user dictionary, which a Meridian dictionary service keeps so that
// the engine can search the user's words: MeridianUserDictionary keeps the added words in a
// unidict in memory (in a temporary file where the system makes no file in memory), made with
// the first added word, and the excluded words in an engine word cache;
// MeridianMemoryUserDictionary (the copy of a temporary user dictionary) keeps both in word
// caches. Added words, and the words removed from them, are translated to the engine's units.
// A word the engine cannot hold (too long for its lists) is skipped and counted instead of
// failing the whole copy.
//
// Concurrency: a copy belongs to its dictionary service's thread; nothing locks.

#include "UserDictionaryService.h"

#include <cstdint>
#include <memory>
#include <set>
#include <vector>

namespace quorlex {

class Backstore;
class MemoryBackstore;
class MerBackstore;
class MeridianPhoneticData;

// The word lists of a user dictionary, as its copies are told (WordListKind).
constexpr unsigned kWordListAdded = 0;
constexpr unsigned kWordListExcluded = 1;

class MeridianUserDictionary : public UserDictionaryService {
public:
    MeridianUserDictionary(DictionaryService *owner, std::uint32_t engineLanguage,
                           MeridianPhoneticData *phonetic);
    ~MeridianUserDictionary() override;

    // Creates the excluded words' store; the added words' store comes with the first added
    // word (and the owner is told, MeridianDictionaryService::CopyGainedStore). The path is not
    // used. A temporary file is removed again when the store cannot be made on it.
    void Open(FileURL const &path, bool readOnly) override;
    void Close() override;
    void AddWords(std::vector<LM_UniString> const &words, unsigned kind) override;
    void AddWordList(std::set<LM_UniString> const &words, unsigned kind) override;
    void AddWord(LM_UniString const &word, unsigned kind) override;
    void RemoveWord(LM_UniString const &word, unsigned kind) override;
    void Clear(unsigned kind) override;
    void AddWordPair(LM_UniString const &misspelling, LM_UniString const &correction) override;
    void Reserved11() override;
    void Reserved12() override;
    // True when the added words live in a unidict file, whose handle the hyphenation service
    // may look words up in.
    virtual bool IsFileBacked();

    // The stores: null until Open, the added words' until the first added word.
    MerBackstore *GetAddedStore() const { return added.get(); }
    MemoryBackstore *GetExcludedStore() const { return excluded.get(); }
    // Words left out because the engine cannot hold them, since construction.
    std::uint64_t GetSkippedWordCount() const { return skippedWords; }
    std::uint32_t GetEngineLanguage() const { return engineLanguage; }

protected:
    // The store of a word list and the word as it goes there; null for another kind. A word
    // that is added makes the added words' store when there is none yet.
    Backstore *StoreOf(unsigned kind, const LM_UniString &word, LM_UniString &text, bool adding);
    // The added words' store of an open copy, made when missing; null for a closed copy.
    MerBackstore *AddedStoreForWords();

    std::uint32_t engineLanguage;
    bool readOnly = false;
    std::unique_ptr<MerBackstore> added;
    std::unique_ptr<MemoryBackstore> excluded;
    MeridianPhoneticData *phonetic; // borrowed; may be null
    std::uint64_t skippedWords;
};

class MeridianMemoryUserDictionary : public MeridianUserDictionary {
public:
    MeridianMemoryUserDictionary(DictionaryService *owner, std::uint32_t engineLanguage);

    // Both stores in memory; readOnly is not used.
    void Open(FileURL const &path, bool readOnly) override;
    bool IsFileBacked() override;
};

} // namespace quorlex
