/*
 * Stands between a shared word list and the file's store, announcing changes through the sharing
 * seams and passing them to the store below inside the locked step. The word edits ask Skips
 * first, so a read-only store, or one whose notifications are suspended, neither announces nor
 * writes. Edits return 0 whatever the store below returns; failures travel as exceptions.
 */
#include "userdict/StitchBackstore.h"

#include "LM_exception.h"
#include "userdict/SharedDictionaryChange.h"
#include "userdict/SharingSeams.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordListEntry.h"

namespace quorlex {

// The base class takes its language from below_, which therefore must not be null.
StitchBackstore::StitchBackstore(const FileURL &file, Backstore *below_, bool readOnly)
    : Backstore(file, below_->GetLanguage(), readOnly), below(below_) {}

StitchBackstore::~StitchBackstore() { delete below; }

void StitchBackstore::Post(const char *action, const LM_UniString &word) {
    // The seams are fetched anew for each call, so a replaced set applies from the next change on.
    CurrentSharingSeams().postChange(file, SharedDictionaryChange(action, word));
}

template <class Step> void StitchBackstore::Locked(Step step) {
    CurrentSharingSeams().runLocked(file, std::function<void()>(step));
}

LM_UniString StitchBackstore::First() { return LM_UniString(); }

bool StitchBackstore::AtEnd() { return true; }

LM_UniString StitchBackstore::Next() { return LM_UniString(); }

unsigned StitchBackstore::AddWord(const LM_UniString &word) {
    if (Skips())
        return 0;
    Post(kChangeAddWord, word);
    Locked([&] { below->AddWord(word); });
    return 0;
}

unsigned StitchBackstore::AddWordPair(const LM_UniString &misspelling,
                                      const LM_UniString &correction) {
    if (Skips())
        return 0;
    // A pair travels as one add-word text: misspelling, mark, correction. The 0 ends the string
    // that LM_UniString is built from.
    const unsigned short mark[] = {kPairMark, 0};
    Post(kChangeAddWord, misspelling + LM_UniString(mark) + correction);
    Locked([&] { below->AddWordPair(misspelling, correction); });
    return 0;
}

unsigned StitchBackstore::RemoveWord(const LM_UniString &word) {
    if (Skips())
        return 0;
    Post(kChangeRemoveWord, word);
    Locked([&] { below->RemoveWord(word); });
    return 0;
}

unsigned StitchBackstore::Clear() {
    if (Skips())
        return 0;
    try {
        Post(kChangeClear, LM_UniString());
        Locked([&] { below->Clear(); });
    } catch (const LM_exception &e) {
        // The list must not report an emptied file that was not written.
        if (e.ErrorCode() == kErrorIO)
            throw;
    } catch (...) {
    }
    return 0;
}

unsigned StitchBackstore::AddWords(const std::set<LM_UniString> &words) {
    if (Skips())
        return 0;
    Locked([&] { below->AddWords(words); });
    // The reload carries no words, so it goes out only once the file holds them; a write that
    // throws announces nothing.
    Post(kChangeReload, LM_UniString());
    return 0;
}

unsigned StitchBackstore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                              std::set<LM_UniString> &out) {
    if (Skips())
        return 0;
    Locked([&] { below->AddWordsAndGetWords(words, out); });
    Post(kChangeReload, LM_UniString());
    return 0;
}

void StitchBackstore::GetWords(std::set<LM_UniString> &out) {
    try {
        // Reading does not ask Skips, so a read-only or suspended store still delivers its words.
        Locked([&] { below->GetWords(out); });
    } catch (...) {
    }
}

bool StitchBackstore::DeleteFile() {
    bool deleted = false;
    // The step returns nothing, so the result comes out through the captured variable.
    Locked([&] { deleted = below->DeleteFile(); });
    return deleted;
}

} // namespace quorlex
