#pragma once
// ClamBackstore: a new clam file, in which a user dictionary is written out in the engine's
// format. The file is created when the store is made and written back when it is closed.
//
// Concurrency: belongs to the thread that exports; nothing locks.

#include "meridian/MerBackstore.h"
#include "meridian/MerPageCache.h"

#include <cstddef>

namespace quorlex {

class MeridianPhoneticData;
struct mer_clam;

// Room for an entry read from a clam: at most 255 bytes and a zero.
constexpr std::size_t kMerClamEntryBufferSize = 256;

class ClamBackstore : public MerBackstore {
public:
    // Creates the file (an existing one is replaced) with the phonetic data's language; the
    // clam reads the phonetic data, which must outlive the store.
    // LM_exception(MerStatusToErrorCode(status), "Creating Clam: path: the engine's text")
    // when it cannot be made.
    ClamBackstore(const FileURL &file, MeridianPhoneticData *phonetic);
    // Closes the clam, which writes it back; the file stays.
    ~ClamBackstore() override;

    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    // A word of 64 units or more, one whose 8-bit form is longer than 63 bytes, or one with a
    // character the language's code page lacks, is not stored (kBackstoreWordRefused): the
    // engine's words are at most 63 bytes, a cut word would be another word, and a clam holds
    // only words of its code page. LM_exception(kErrorStoreRefused, "Unable to add to clam")
    // when the engine refuses the add of a word it could hold.
    unsigned AddWord(const LM_UniString &word) override;
    unsigned AddWords(const std::set<LM_UniString> &words) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    void GetWords(std::set<LM_UniString> &out) override;
    // LM_exception(kErrorStoreRefused, "Unable to delete from clam") when the engine refuses.
    unsigned RemoveWord(const LM_UniString &word) override;
    unsigned Clear() override;
    // Closes the clam, then removes the file; false when the close failed.
    bool DeleteFile() override;
    // LM_exception(kErrorStoreRefused, "String too long") for a part of 64 units or more,
    // (kErrorStoreRefused, "Unable to add to clam") when the engine refuses.
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;

    // Closes the clam and writes it back: true when every block reached the file. The store
    // holds no clam afterwards.
    bool Close();
    bool IsFileReadOnly() const;
    void *GetHandle() override;

private:
    MerPageCache pageCache;
    mer_clam *clam;
    bool hasCurrent;
};

} // namespace quorlex
