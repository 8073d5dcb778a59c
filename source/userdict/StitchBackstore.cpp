#include "userdict/StitchBackstore.h"

#include "LM_exception.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "userdict/SharedDictionaryChange.h"
#include "userdict/SharingSeams.h"
#include "userdict/UnicodeBackstore.h"
#include "userdict/UserDictionaryErrors.h"
#include "userdict/WordListEntry.h"

namespace quorlex {

StitchBackstore::StitchBackstore(const FileURL &file, std::unique_ptr<Backstore> &&below_,
                                 bool readOnly)
    : Backstore(file, below_->GetLanguage(), readOnly) {
    below = std::move(below_);
}

StitchBackstore::~StitchBackstore() = default;

void StitchBackstore::Change(const char *action, const LM_UniString &word,
                             const std::function<void()> &write) {
    const SharingSeams seams = CurrentSharingSeams();
    seams.runLocked(file, [&](FileChangeNumber &numbers) {
        // The number is taken before the write: a write that fails, or a process that dies
        // before it announces, leaves a gap that tells the others to read the file again.
        const uint64_t number = numbers.TakeNext();
        write();
        lastChange = number;
        seams.postChange(file, SharedDictionaryChange(action, word), number);
    });
}

void StitchBackstore::Read(const std::function<void()> &read) {
    CurrentSharingSeams().runLocked(file, [&](FileChangeNumber &numbers) {
        read();
        lastChange = numbers.Get();
    });
}

LM_UniString StitchBackstore::First() { return LM_UniString(); }

bool StitchBackstore::AtEnd() { return true; }

LM_UniString StitchBackstore::Next() { return LM_UniString(); }

unsigned StitchBackstore::AddWord(const LM_UniString &word) {
    if (Skips())
        return 0;
    Change(kChangeAddWord, word, [&] { below->AddWord(word); });
    return 0;
}

unsigned StitchBackstore::AddWordPair(const LM_UniString &misspelling,
                                      const LM_UniString &correction) {
    if (Skips())
        return 0;
    const unsigned short mark[] = {kPairMark, 0};
    Change(kChangeAddWord, misspelling + LM_UniString(mark) + correction,
           [&] { below->AddWordPair(misspelling, correction); });
    return 0;
}

unsigned StitchBackstore::RemoveWord(const LM_UniString &word) {
    if (Skips())
        return 0;
    Change(kChangeRemoveWord, word, [&] { below->RemoveWord(word); });
    return 0;
}

unsigned StitchBackstore::Clear() {
    if (Skips())
        return 0;
    DropFailure([&] { Change(kChangeClear, LM_UniString(), [&] { below->Clear(); }); },
                [](const LM_exception &e) {
                    // The list must not report an emptied file that was not written.
                    if (e.ErrorCode() == kErrorIO)
                        throw;
                });
    return 0;
}

unsigned StitchBackstore::AddWords(const std::set<LM_UniString> &words) {
    if (Skips())
        return 0;
    Change(kChangeReload, LM_UniString(), [&] { below->AddWords(words); });
    return 0;
}

unsigned StitchBackstore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                              std::set<LM_UniString> &out) {
    if (Skips())
        return 0;
    Change(kChangeReload, LM_UniString(), [&] { below->AddWordsAndGetWords(words, out); });
    return 0;
}

void StitchBackstore::GetWords(std::set<LM_UniString> &out) { ReadWords(out); }

bool StitchBackstore::ReadWords(std::set<LM_UniString> &out) {
    return DropFailure([&] {
        if (auto *file = dynamic_cast<UnicodeBackstore *>(below.get())) {
            // Under the lock the file's store takes the file as it is at the change number;
            // turning its entries into words needs no lock. A file that changed meanwhile is
            // read again then, and newer words only lead the copies ahead of the number.
            Read([&] { file->Load(); });
            file->GetWords(out);
        } else {
            Read([&] { below->GetWords(out); });
        }
    });
}

bool StitchBackstore::DeleteFile() {
    bool deleted = false;
    Read([&] { deleted = below->DeleteFile(); });
    return deleted;
}

} // namespace quorlex
