#include "meridian/MeridianUserDictionary.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/TempFiles.h"
#include "meridian/MemoryBackstore.h"
#include "meridian/MerTempFileGuard.h"
#include "meridian/MeridianDictionaryService.h"
#include "meridian/UniClamBackstore.h"
#include "stores/MerUnitTranslation.h"

namespace quorlex {

MeridianUserDictionary::MeridianUserDictionary(DictionaryService *owner,
                                               std::uint32_t engineLanguage,
                                               MeridianPhoneticData *phonetic)
    : UserDictionaryService(owner), engineLanguage(engineLanguage), phonetic(phonetic),
      skippedWords(0) {}

MeridianUserDictionary::~MeridianUserDictionary() { Close(); }

void MeridianUserDictionary::Open(FileURL const &, bool readOnly_) {
    Close();
    // The added words' unidict is made with the first added word: most user dictionaries hold
    // none, and their copies then cost neither a unidict nor its phonetic data.
    readOnly = readOnly_;
    excluded = std::make_unique<MemoryBackstore>(engineLanguage, false);
}

void MeridianUserDictionary::Close() {
    added.reset();
    excluded.reset();
}

MerBackstore *MeridianUserDictionary::AddedStoreForWords() {
    // Only an open copy takes words.
    if (added || !excluded)
        return added.get();
    // In memory, so that the copy writes no file; in a temporary file where the system makes
    // no file in memory.
    if (!readOnly)
        added = UniClamBackstore::InMemory(phonetic);
    if (!added) {
        // The unidict's own file, which the store removes when it goes; until the store holds
        // it, the guard does.
        MerTempFileGuard file(MakeTempFileURL(kTempFileTemplate));
        added = std::make_unique<UniClamBackstore>(file.GetFile(), phonetic, readOnly, true);
        file.Keep();
    }
    // The owner's lists, and the search paths made from them, take the new store in.
    if (MeridianDictionaryService *service = dynamic_cast<MeridianDictionaryService *>(owner))
        service->CopyGainedStore(this);
    return added.get();
}

void MeridianUserDictionary::AddWords(std::vector<LM_UniString> const &words, unsigned kind) {
    for (const LM_UniString &word : words)
        AddWord(word, kind);
}

void MeridianUserDictionary::AddWordList(std::set<LM_UniString> const &words, unsigned kind) {
    // Word by word rather than through the store's bulk add, so that one word the engine
    // cannot hold is skipped and the others still go in.
    if (kind == kWordListAdded || kind == kWordListExcluded) {
        for (const LM_UniString &word : words)
            AddWord(word, kind);
    }
}

Backstore *MeridianUserDictionary::StoreOf(unsigned kind, const LM_UniString &word,
                                           LM_UniString &text, bool adding) {
    text = word;
    if (kind == kWordListAdded) {
        // Added words in the engine's units, removed words too, so that a pair or a
        // hyphenated form that goes really goes.
        text = MerTranslateToEngineUnits(word);
        return adding ? AddedStoreForWords() : added.get();
    }
    return kind == kWordListExcluded ? excluded.get() : nullptr;
}

void MeridianUserDictionary::AddWord(LM_UniString const &word, unsigned kind) {
    LM_UniString text;
    Backstore *store = StoreOf(kind, word, text, true);
    if (!store)
        return;
    try {
        if (store->AddWord(text) != kBackstoreWordStored)
            ++skippedWords;
    } catch (const LM_exception &e) {
        if (e.ErrorCode() != kErrorWordTooLong)
            throw;
        ++skippedWords;
    }
}

void MeridianUserDictionary::RemoveWord(LM_UniString const &word, unsigned kind) {
    LM_UniString text;
    Backstore *store = StoreOf(kind, word, text, false);
    if (!store)
        return;
    try {
        store->RemoveWord(text);
    } catch (const LM_exception &e) {
        // A word too long to be stored is not there to remove.
        if (e.ErrorCode() != kErrorWordTooLong)
            throw;
    }
}

void MeridianUserDictionary::Clear(unsigned kind) {
    if (kind == kWordListAdded && added)
        added->Clear();
    else if (kind == kWordListExcluded && excluded)
        excluded->Clear();
}

void MeridianUserDictionary::AddWordPair(LM_UniString const &misspelling,
                                         LM_UniString const &correction) {
    if (MerBackstore *store = AddedStoreForWords())
        store->AddWordPair(misspelling, correction);
}

void MeridianUserDictionary::Reserved11() {}

void MeridianUserDictionary::Reserved12() {}

bool MeridianUserDictionary::IsFileBacked() { return true; }

MeridianMemoryUserDictionary::MeridianMemoryUserDictionary(DictionaryService *owner,
                                                           std::uint32_t engineLanguage)
    : MeridianUserDictionary(owner, engineLanguage, nullptr) {}

void MeridianMemoryUserDictionary::Open(FileURL const &, bool) {
    Close();
    added = std::make_unique<MemoryBackstore>(engineLanguage, false);
    excluded = std::make_unique<MemoryBackstore>(engineLanguage, false);
}

bool MeridianMemoryUserDictionary::IsFileBacked() { return false; }

} // namespace quorlex
