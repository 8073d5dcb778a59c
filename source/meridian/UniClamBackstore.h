#pragma once
// UniClamBackstore: the added words of a user dictionary's engine-side copy, in a unidict
// file: a clam in the code page of the language for the words that have an 8-bit form, and a
// UTF-8 clam for the others. The engine reads the words through the search path; the store
// hands out none itself.
//
// Concurrency: belongs to one thread's copy; nothing locks.

#include "meridian/MerBackstore.h"

#include <cstdio>
#include <memory>

namespace quorlex {

class MeridianPhoneticData;
struct mer_unidict;

class UniClamBackstore : public MerBackstore {
public:
    // Opens the unidict, or creates it when it cannot be opened and the store is writable,
    // then selects its UTF-8 clam and its language clam (the latter only with phonetic data).
    // LM_exception(MerStatusToErrorCode(status), "name:text" of the engine status) on failure.
    UniClamBackstore(const FileURL &file, MeridianPhoneticData *phonetic, bool readOnly,
                     bool deleteOnClose);
    // A store over a new, writable unidict in memory alone (platform/AnonymousFile.h), which
    // goes with the store: making and filling it writes nothing to a disk, and the store names
    // no file. Null when the system makes no file in memory; the engine's failures as above.
    static std::unique_ptr<UniClamBackstore> InMemory(MeridianPhoneticData *phonetic);
    // Closes the unidict and, when asked at construction, removes its file.
    ~UniClamBackstore() override;

    // Nothing: the words are read only by the engine.
    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    void GetWords(std::set<LM_UniString> &out) override;

    // kBackstoreWordRefused when the engine did not store the word.
    unsigned AddWord(const LM_UniString &word) override;
    // LM_exception(kErrorStoreRefused, "Unable to delete from uniclam") when the engine refuses.
    unsigned RemoveWord(const LM_UniString &word) override;
    unsigned Clear() override;
    // The pair as one entry: misspelling, U+0008, correction (63 units of each at most).
    // LM_exception(kErrorStoreRefused, "Unable to add to clam") when the engine refuses.
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;

    void *GetHandle() override;
    mer_unidict *GetUnidict() const { return unidict; }
    // False only when the unidict surely holds no word, so that a lookup can be skipped.
    bool MayHoldWords() const { return mayHoldWords; }

private:
    // Over a stream of memory, which the unidict owns from then on.
    UniClamBackstore(std::FILE *stream, MeridianPhoneticData *phonetic);
    // Selects both clams, creating them when missing, and takes over the open unidict.
    void Adopt(std::unique_ptr<mer_unidict, void (*)(mer_unidict *)> opened);
    // Whether either clam holds an entry, read from the unidict.
    bool HoldsAnEntry();
    void SelectUtf8Clam();
    void SelectLanguageClam();
    // The clam that takes a word of this class.
    void SelectClamFor(std::uint32_t wordClass);
    // Empties the selected clam entry by entry.
    void EmptySelectedClam();

    MeridianPhoneticData *phonetic; // borrowed; may be null
    mer_unidict *unidict;
    bool deleteOnClose;
    bool mayHoldWords;
};

} // namespace quorlex
