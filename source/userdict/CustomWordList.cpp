/*
 * Keeps a sorted copy of a store's words and puts the store first in each change: adding and
 * removing re-read the store afterwards, while Clear just empties the copy. Changes made elsewhere
 * only set an atomic flag, which Begin and GetWordList act on at their next call.
 */
#include "userdict/CustomWordList.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "stores/Backstore.h"
#include "userdict/IStitch.h"
#include "userdict/UndoUnlessDone.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordChecks.h"

namespace quorlex {

CustomWordList::CustomWordList(std::unique_ptr<Backstore> &&store_) {
    // No destructor runs for a constructor that throws, so the read comes before the attaching: a
    // failure here leaves no pointer to this list in the hub.
    store_->GetWords(words);
    if (IStitch *hub = IStitch::GetInstance())
        hub->AttachWordList(store_.get(), this);
    store = std::move(store_);
}

CustomWordList::~CustomWordList() {
    if (IStitch *hub = IStitch::GetInstance())
        hub->DetachWordList(store.get());
}

std::set<LM_UniString>::const_iterator CustomWordList::Begin() {
    if (IsStale())
        Refresh();
    return words.begin();
}

// Does not refresh. A refresh replaces the whole set, so call Begin first and End after it;
// iterators taken before a refresh or a change are no longer valid.
std::set<LM_UniString>::const_iterator CustomWordList::End() { return words.end(); }

void CustomWordList::ReadStore() {
    std::set<LM_UniString> read;
    // Reads into a local set, so that a read that throws leaves the old words in place.
    store->GetWords(read);
    words.swap(read);
}

// A change reaches every service's copy of the list, plug-ins' among them: only LM_exception
// leaves the entries a host calls.

void CustomWordList::AddWord(LM_UniString const &word) {
    LetOnlyLMExceptions([&] {
        CheckWordToAdd(word, store->IsReadOnly());
        store->AddWord(word);
        ReadStore();
    });
}

void CustomWordList::RemoveWord(LM_UniString const &word) {
    LetOnlyLMExceptions([&] {
        if (store->IsReadOnly())
            throw LM_exception(kErrorStoreRefused, kMessageReadOnly);
        store->RemoveWord(word);
        ReadStore();
    });
}

void CustomWordList::Clear() {
    LetOnlyLMExceptions([&] {
        if (store->IsReadOnly())
            throw LM_exception(kErrorStoreRefused, kMessageReadOnly);
        store->Clear();
        words.clear();
    });
}

void CustomWordList::AddWords(std::vector<LM_UniString> const &adding) {
    LetOnlyLMExceptions([&] { AddCheckedWords(adding); });
}

void CustomWordList::AddCheckedWords(std::vector<LM_UniString> const &adding) {
    if (store->IsReadOnly())
        throw LM_exception(kErrorStoreRefused, kMessageReadOnly);
    std::vector<LM_UniString> passed;
    passed.reserve(adding.size());
    bool refused = false;
    LM_exception firstRefusal(0);
    // With one refused word among three, the other two are still stored and the refusal is thrown
    // at the end.
    for (const LM_UniString &word : adding) {
        try {
            CheckWordToAdd(word, false);
            passed.push_back(word);
        } catch (const LM_exception &e) {
            if (!refused)
                firstRefusal = e;
            refused = true;
        }
    }
    std::set<LM_UniString> read;
    store->AddWordsAndGetWords(passed, read);
    // The copy is brought up to date before the refusal is thrown, so a caller that catches it
    // sees the words that were added.
    words.swap(read);
    if (refused)
        throw firstRefusal;
}

void CustomWordList::Refresh() {
    // Cleared before the read, so that another process's change during it marks the list again.
    stale.store(false, std::memory_order_release);
    // Still not read when the read fails: the next use tries again.
    UndoUnlessDone markStale([this] { MarkStale(); });
    ReadStore();
    markStale.Done();
}

void CustomWordList::MarkStale() { stale.store(true, std::memory_order_release); }

std::set<LM_UniString> CustomWordList::GetWordList() {
    if (IsStale())
        Refresh();
    return words;
}

} // namespace quorlex
