/*
 * Writes words and word pairs into an engine clam file through an open handle, converting between
 * the program's Unicode strings and the engine's 8-bit text. The constructor opens the handle, the
 * add, remove and read methods work on it, and Close gives it up, so those methods need a store
 * that is not yet closed. Reading uses one position kept in the clam itself: First, GetWords and
 * Clear rewind it, so any of them disturbs a First/Next walk in progress.
 */
#include "meridian/ClamBackstore.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/UniCharPath.h"
#include "engine/base/languages.h"
#include "engine/wordlists/clam.h"
#include "meridian/MerNativeText.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerStatus.h"
#include "meridian/MeridianPhoneticData.h"

#include <cstring>
#include <string>

namespace quorlex {

namespace {

std::size_t UnitCount(const LM_UniString &word) {
    std::size_t n = 0;
    while (word.c_str()[n])
        ++n;
    return n;
}

// The word's whole 8-bit form, only when the code page holds every character of it: the clam
// holds the words of its language, and its engine refuses the escapes that stand for the
// characters a code page lacks. One conversion tells both.
bool EncodeWhole(char *out, const LM_UniString &word, std::uint32_t language) {
    std::uint32_t lacking = 0;
    return MerBackstore::EncodeWordWhole(out, word.c_str(), language, &lacking) && lacking == 0;
}

} // namespace

// Without phonetic data the store falls back to MER_ENGLISH and hands the engine a null pointer.
// The page cache is a member, so it exists before the open below and is destroyed only after the
// destructor body has closed the clam.
ClamBackstore::ClamBackstore(const FileURL &file, MeridianPhoneticData *phonetic)
    : MerBackstore(file, phonetic ? phonetic->GetLanguage() : MER_ENGLISH, false), clam(nullptr),
      hasCurrent(false) {
    std::uint32_t status = 0;
    {
        const UniCharPath unicodePath(file);
        clam = mer_u_clamopen(unicodePath.get(), MER_CLAM_CREATE, pageCache.get(),
                              phonetic ? phonetic->GetData() : nullptr, &status);
    }
    if (!clam)
        throw LM_exception(
            MerStatusToErrorCode(status),
            MerOpenFailure("Creating Clam", file, status != MER_OK ? status : ERR_ALLOC));
}

ClamBackstore::~ClamBackstore() { Close(); }

// The handle is cleared whatever the engine reports, so a failed close is reported once and a
// later call returns true. This also lets the destructor run after an explicit Close.
bool ClamBackstore::Close() {
    if (!clam)
        return true;
    const int closed = mer_clamclose(clam);
    clam = nullptr;
    return closed != 0;
}

void *ClamBackstore::GetHandle() { return clam; }

bool ClamBackstore::IsFileReadOnly() const {
    return clam && (clam->flags & MER_CLAM_READONLY) != 0;
}

unsigned ClamBackstore::AddWord(const LM_UniString &word) {
    char text[kMerNativeBufferSize];
    if (!EncodeWhole(text, word, language))
        return kBackstoreWordRefused;
    if (!mer_clam_add(text, clam))
        throw LM_exception(kErrorStoreRefused, "Unable to add to clam");
    return kBackstoreWordStored;
}

// Words that cannot be encoded whole are skipped and engine refusals are not reported; the result
// is 0 in every case.
unsigned ClamBackstore::AddWords(const std::set<LM_UniString> &words) {
    for (const LM_UniString &word : words) {
        char text[kMerNativeBufferSize];
        if (EncodeWhole(text, word, language))
            mer_clam_add(text, clam);
    }
    return 0;
}

unsigned ClamBackstore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                            std::set<LM_UniString> &out) {
    for (const LM_UniString &word : words) {
        char text[kMerNativeBufferSize];
        if (EncodeWhole(text, word, language))
            mer_clam_add(text, clam);
    }
    GetWords(out);
    return 0;
}

unsigned ClamBackstore::RemoveWord(const LM_UniString &word) {
    char text[kMerNativeBufferSize];
    if (!EncodeWhole(text, word, language) || !mer_clam_delete(text, clam))
        throw LM_exception(kErrorStoreRefused, "Unable to delete from clam");
    return 0;
}

// The pair becomes one entry: misspelling, the MER_CLAM_PAIR byte, correction. Two 3-byte words
// give a 7-byte entry. Length is checked first, so an overlong part throws, while a part that
// fails to encode returns kBackstoreWordRefused.
unsigned ClamBackstore::AddWordPair(const LM_UniString &misspelling,
                                    const LM_UniString &correction) {
    if (UnitCount(misspelling) > kMerMaxWordUnits || UnitCount(correction) > kMerMaxWordUnits)
        throw LM_exception(kErrorStoreRefused, "String too long");
    char first[kMerNativeBufferSize];
    char second[kMerNativeBufferSize];
    if (EncodeWord(first, misspelling.c_str(), language) != 0 ||
        EncodeWord(second, correction.c_str(), language) != 0)
        return kBackstoreWordRefused;
    std::string entry(first);
    entry.push_back(static_cast<char>(MER_CLAM_PAIR));
    entry += second;
    if (!mer_clam_add(entry.c_str(), clam))
        throw LM_exception(kErrorStoreRefused, "Unable to add to clam");
    return kBackstoreWordStored;
}

void ClamBackstore::GetWords(std::set<LM_UniString> &out) {
    MerNativeText converter(language);
    char text[kMerClamEntryBufferSize];
    mer_clam_rewind(clam);
    while (mer_clam_next(text, sizeof text, clam)) {
        LM_UniString word;
        converter.ToUniString(text, word);
        out.insert(word);
    }
}

LM_UniString ClamBackstore::First() {
    mer_clam_rewind(clam);
    return Next();
}

// hasCurrent tells whether this call returned a word, not whether more follow. With one entry,
// First returns it and AtEnd is false; the next call returns an empty string and AtEnd turns true.
LM_UniString ClamBackstore::Next() {
    char text[kMerClamEntryBufferSize];
    hasCurrent = mer_clam_next(text, sizeof text, clam) != 0;
    if (!hasCurrent)
        return LM_UniString();
    LM_UniString word;
    MerNativeText(language).ToUniString(text, word);
    return word;
}

bool ClamBackstore::AtEnd() { return !hasCurrent; }

unsigned ClamBackstore::Clear() {
    char text[kMerClamEntryBufferSize];
    mer_clam_rewind(clam);
    while (mer_clam_next(text, sizeof text, clam)) {
        // A refused delete must end the loop: after the rewind the same entry would be read again
        // without end.
        if (!mer_clam_delete(text, clam))
            break;
        mer_clam_rewind(clam);
    }
    return 0;
}

// The clam is closed first because closing writes the file back; a removal before that could be
// undone by the write.
bool ClamBackstore::DeleteFile() {
    if (!Close())
        return false;
    return RemoveItem(file);
}

} // namespace quorlex
