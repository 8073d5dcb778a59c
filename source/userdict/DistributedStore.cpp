/*
 * Reads go straight to the owned store below, while changes go first to that store and then to the
 * attached copies. Single-word, word-pair and clear changes skip the store below while
 * notifications are suspended, so a replayed change reaches the copies alone; the bulk additions
 * have no such gate. The changing methods return 0 whatever the store below answers.
 */
#include "userdict/DistributedStore.h"

#include "UserDictionaryService.h"

namespace quorlex {

// below_ must not be null, because its file URL is read to set up the base class. If construction
// throws, the destructor does not run and the caller still owns below_.
DistributedStore::DistributedStore(std::vector<UserDictionaryService *> *listeners_,
                                   Backstore *below_, unsigned short language, unsigned kind_,
                                   bool readOnly)
    : Backstore(below_->GetFileURL(), language, readOnly), listeners(listeners_), below(below_),
      kind(kind_) {}

DistributedStore::~DistributedStore() { delete below; }

template <class Tell> void DistributedStore::TellListeners(Tell tell) {
    if (!listeners)
        return;
    // A copy may be detached while it is told; walk a copy of the vector.
    const std::vector<UserDictionaryService *> copies(*listeners);
    for (UserDictionaryService *copy : copies)
        tell(copy);
}

LM_UniString DistributedStore::First() { return below->First(); }

bool DistributedStore::AtEnd() { return below->AtEnd(); }

LM_UniString DistributedStore::Next() { return below->Next(); }

unsigned DistributedStore::AddWord(const LM_UniString &word) {
    if (IsNotifying())
        below->AddWord(word);
    TellListeners([&](UserDictionaryService *copy) { copy->AddWord(word, kind); });
    return 0;
}

unsigned DistributedStore::RemoveWord(const LM_UniString &word) {
    if (IsNotifying())
        below->RemoveWord(word);
    TellListeners([&](UserDictionaryService *copy) { copy->RemoveWord(word, kind); });
    return 0;
}

unsigned DistributedStore::Clear() {
    if (IsNotifying())
        below->Clear();
    TellListeners([&](UserDictionaryService *copy) { copy->Clear(kind); });
    return 0;
}

unsigned DistributedStore::AddWordPair(const LM_UniString &misspelling,
                                       const LM_UniString &correction) {
    if (IsNotifying())
        below->AddWordPair(misspelling, correction);
    TellListeners([&](UserDictionaryService *copy) { copy->AddWordPair(misspelling, correction); });
    return 0;
}

unsigned DistributedStore::AddWords(const std::set<LM_UniString> &words) {
    // Written below even while notifications are suspended; the hub's replay uses only AddWord,
    // RemoveWord and Clear, so it does not come through here.
    below->AddWords(words);
    TellListeners([&](UserDictionaryService *copy) { copy->AddWordList(words, kind); });
    return 0;
}

unsigned DistributedStore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                               std::set<LM_UniString> &out) {
    // The store below fills out, but the copies are told the whole input list, not out.
    below->AddWordsAndGetWords(words, out);
    TellListeners([&](UserDictionaryService *copy) { copy->AddWords(words, kind); });
    return 0;
}

void DistributedStore::GetWords(std::set<LM_UniString> &out) { below->GetWords(out); }

bool DistributedStore::DeleteFile() { return false; }

bool DistributedStore::IsFileReadOnly() { return false; }

} // namespace quorlex
