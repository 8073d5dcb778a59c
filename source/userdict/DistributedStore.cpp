#include "userdict/DistributedStore.h"

#include "LM_exception.h"
#include "UserDictionaryService.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "userdict/IStitch.h"
#include "userdict/SharedDictionaryChange.h"
#include "userdict/SharedMutex.h"
#include "userdict/StitchBackstore.h"
#include "userdict/SuspendedNotifications.h"
#include "userdict/UndoUnlessDone.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordChecks.h"

namespace quorlex {

DistributedStore::DistributedStore(std::vector<UserDictionaryService *> *listeners_,
                                   std::unique_ptr<Backstore> &&below_, unsigned short language,
                                   unsigned kind_, bool readOnly)
    : Backstore(below_->GetFileURL(), language, readOnly), listeners(listeners_), kind(kind_) {
    stitch = dynamic_cast<StitchBackstore *>(below_.get());
    below = std::move(below_);
}

DistributedStore::~DistributedStore() = default;

template <class Tell> void DistributedStore::TellListeners(Tell tell) {
    if (!listeners)
        return;
    // A copy may be detached while it is told; walk a copy of the vector.
    const std::vector<UserDictionaryService *> copies(*listeners);
    for (UserDictionaryService *copy : copies)
        tell(copy);
}

bool DistributedStore::FollowOwnChange(uint64_t before) {
    if (!stitch)
        return true;
    const uint64_t number = stitch->GetLastChangeNumber();
    if (number == before)
        return true; // nothing was written
    if (copiesKnown && !IsNextChangeNumber(copiesChange, number)) {
        // Other processes wrote between: their announcements wait in this process's mailbox
        // (they went out before the lock was free), so this thread takes them first, in order.
        if (IStitch *hub = IStitch::GetInstance())
            hub->CatchUp();
        if (IsSameChangeEpoch(copiesChange, number) && copiesChange >= number)
            return false; // a rebuild while catching up read the own change too
    }
    const bool inStep = copiesKnown && IsNextChangeNumber(copiesChange, number);
    copiesChange = number;
    copiesKnown = true;
    if (inStep)
        return true;
    if (DropFailure([&] { ReloadCopies(); }))
        return false;
    // The copies then take the own change alone, and the next change rebuilds them.
    copiesKnown = false;
    return true;
}

LM_UniString DistributedStore::First() { return below->First(); }

bool DistributedStore::AtEnd() { return below->AtEnd(); }

LM_UniString DistributedStore::Next() { return below->Next(); }

template <class Write> bool DistributedStore::WriteOwn(Write write) {
    const uint64_t before = LastChange();
    write();
    return FollowOwnChange(before);
}

template <class Write, class Tell> unsigned DistributedStore::ChangeWord(Write write, Tell tell) {
    if (!IsNotifying() || WriteOwn(write))
        TellListeners(tell);
    return 0;
}

unsigned DistributedStore::AddWord(const LM_UniString &word) {
    return ChangeWord([&] { below->AddWord(word); },
                      [&](UserDictionaryService *copy) { copy->AddWord(word, kind); });
}

unsigned DistributedStore::RemoveWord(const LM_UniString &word) {
    return ChangeWord([&] { below->RemoveWord(word); },
                      [&](UserDictionaryService *copy) { copy->RemoveWord(word, kind); });
}

unsigned DistributedStore::Clear() {
    return ChangeWord([&] { below->Clear(); },
                      [&](UserDictionaryService *copy) { copy->Clear(kind); });
}

unsigned DistributedStore::AddWordPair(const LM_UniString &misspelling,
                                       const LM_UniString &correction) {
    return ChangeWord(
        [&] { below->AddWordPair(misspelling, correction); },
        [&](UserDictionaryService *copy) { copy->AddWordPair(misspelling, correction); });
}

unsigned DistributedStore::AddWords(const std::set<LM_UniString> &words) {
    if (WriteOwn([&] { below->AddWords(words); }))
        TellListeners([&](UserDictionaryService *copy) { copy->AddWordList(words, kind); });
    return 0;
}

unsigned DistributedStore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                               std::set<LM_UniString> &out) {
    if (WriteOwn([&] { below->AddWordsAndGetWords(words, out); }))
        TellListeners([&](UserDictionaryService *copy) { copy->AddWords(words, kind); });
    return 0;
}

void DistributedStore::GetWords(std::set<LM_UniString> &out) {
    below->GetWords(out);
    // The first read is what the copies are first given (through the word list).
    if (stitch && !copiesKnown) {
        copiesChange = stitch->GetLastChangeNumber();
        copiesKnown = true;
    }
}

bool DistributedStore::DeleteFile() { return false; }

uint64_t DistributedStore::LastChange() const { return stitch ? stitch->GetLastChangeNumber() : 0; }

bool DistributedStore::IsFileReadOnly() { return false; }

void DistributedStore::ReloadCopies() {
    std::set<LM_UniString> words;
    ReadFileWords(words);
    if (stitch) {
        copiesChange = stitch->GetLastChangeNumber();
        copiesKnown = true;
    }
    TellListeners([&](UserDictionaryService *copy) {
        copy->Clear(kind);
        copy->AddWordList(words, kind);
    });
}

void DistributedStore::ReplayChange(const SharedDictionaryChange &change, uint64_t number) {
    if (!IsKnownChangeAction(change.action))
        return;
    const bool add = change.action == kChangeAddWord;
    const bool remove = change.action == kChangeRemoveWord;
    const bool reload = change.action == kChangeReload;
    if (stitch && number != 0) {
        if (copiesKnown && IsSameChangeEpoch(number, copiesChange) && number <= copiesChange)
            return; // the copies hold it already
        if (reload || !copiesKnown || !IsNextChangeNumber(copiesChange, number)) {
            ReloadCopies();
            return;
        }
        copiesChange = number;
        // A word that no list hands to spelling reaches no copy (its entry, if the file holds
        // one, does not either).
        if (add && !IsWordForSpelling(change.word))
            return;
    } else if (reload) {
        ReloadCopies();
        return;
    } else {
        // A change without a number comes from no writer of this library: it is taken only as
        // far as the file bears it out, so that no announcement can give the copies a word
        // the file lacks, or take one it holds.
        std::set<LM_UniString> words;
        ReadFileWords(words);
        const bool held = words.count(change.word) != 0;
        if ((add && !held) || (remove && held) || (!add && !remove && !words.empty()))
            return;
    }
    SuspendedNotifications suspended(this);
    // When a copy fails, some may lack the change: the next numbered change rebuilds them.
    UndoUnlessDone forgetCopies([this] { copiesKnown = false; });
    if (add)
        AddWord(change.word);
    else if (remove)
        RemoveWord(change.word);
    else
        Clear();
    forgetCopies.Done();
}

void DistributedStore::ReadFileWords(std::set<LM_UniString> &words) {
    if (stitch) {
        if (!stitch->ReadWords(words))
            throw LM_exception(kErrorCannotOpenFile, kMessageCannotOpenFile);
    } else {
        below->GetWords(words);
    }
}

} // namespace quorlex
