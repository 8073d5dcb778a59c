/*
 * Keeps a user's added words in two clams of one unidict: words of class MER_WORD_COMPLETE go to
 * the language clam, the others to the UTF-8 clam. The engine adds, deletes and steps through
 * whichever clam is selected, so a selection has to come before each such call, and a change that
 * goes through ends by returning to the language clam. Without phonetic data the UTF-8 clam takes
 * every word. The mayHoldWords flag is kept in step with the changes, so that callers can skip
 * lookups in an empty unidict.
 */
#include "meridian/UniClamBackstore.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/UniCharPath.h"
#include "engine/base/languages.h"
#include "engine/wordlists/unidict.h"
#include "meridian/MerStatus.h"
#include "meridian/MerWord.h"
#include "meridian/MeridianPhoneticData.h"
#include "platform/AnonymousFile.h"

#include <cstring>
#include <memory>
#include <vector>

namespace quorlex {

namespace {

// Words whose UTF-8 form is this long or longer are not in the UTF-8 clam.
constexpr std::size_t kUtf8RemoveLimit = 64;

// Called while the base class is being initialised, so it works on the constructor's argument;
// without phonetic data the store counts as English.
std::uint32_t StoreLanguage(const MeridianPhoneticData *phonetic) {
    return phonetic ? phonetic->GetLanguage() : MER_ENGLISH;
}

// Closes a unidict that the store has not taken over yet.
void CloseUnidict(mer_unidict *unidict) { mer_unidictclose(unidict); }
typedef std::unique_ptr<mer_unidict, void (*)(mer_unidict *)> OpenedUnidict;

// The first units of a text, at most count of them.
std::vector<unsigned short> Head(const LM_UniString &text, std::size_t count) {
    std::vector<unsigned short> units;
    // Stops at the terminating zero, which is not copied; the caller adds its own where it needs
    // one.
    for (std::size_t i = 0; i < count && text.c_str()[i]; ++i)
        units.push_back(text.c_str()[i]);
    return units;
}

} // namespace

UniClamBackstore::UniClamBackstore(const FileURL &file, MeridianPhoneticData *phonetic,
                                   bool readOnly, bool deleteOnClose)
    : MerBackstore(file, StoreLanguage(phonetic), readOnly), phonetic(phonetic), unidict(nullptr),
      deleteOnClose(deleteOnClose), mayHoldWords(true) {
    std::uint32_t status = 0;
    OpenedUnidict opened(nullptr, CloseUnidict);
    {
        const UniCharPath unicodePath(file);
        opened.reset(
            mer_u_unidictopen(unicodePath.get(), readOnly ? MER_CLAM_READONLY : 0, &status));
        // Only a writable store falls back to creating. The status is cleared first, so that the
        // exception below reports the attempt that failed last.
        if (!opened && !readOnly) {
            status = 0;
            opened.reset(mer_u_unidictopen(unicodePath.get(), MER_CLAM_CREATE, &status));
        }
    }
    if (!opened)
        throw LM_exception(MerStatusToErrorCode(status), MerStatusMessage(status));
    Adopt(std::move(opened));
    mayHoldWords = HoldsAnEntry();
}

std::unique_ptr<UniClamBackstore> UniClamBackstore::InMemory(MeridianPhoneticData *phonetic) {
    std::FILE *stream = platform::OpenAnonymousFile("quorlex-unidict");
    if (!stream)
        return nullptr;
    // The constructor over a stream is private, so std::make_unique could not call it.
    return std::unique_ptr<UniClamBackstore>(new UniClamBackstore(stream, phonetic));
}

UniClamBackstore::UniClamBackstore(std::FILE *stream, MeridianPhoneticData *phonetic)
    : MerBackstore(FileURL(), StoreLanguage(phonetic), false), phonetic(phonetic), unidict(nullptr),
      deleteOnClose(false), mayHoldWords(false) {
    // The unidict owns the stream from here on, also when it cannot be made on it.
    std::uint32_t status = 0;
    OpenedUnidict opened(mer_unidict_open_stream(stream, MER_CLAM_CREATE, false, &status),
                         CloseUnidict);
    if (!opened)
        throw LM_exception(MerStatusToErrorCode(status), MerStatusMessage(status));
    Adopt(std::move(opened));
}

// The select methods work on the member, so it is set while the local pointer still owns the
// unidict. If one throws, the local pointer closes it; the destructor does not run for a
// half-built store, so it is not closed twice.
void UniClamBackstore::Adopt(OpenedUnidict opened) {
    // Closed again when its clams cannot be selected; the store owns it once they are.
    unidict = opened.get();
    // The UTF-8 clam goes first: SelectLanguageClam does nothing unless that clam is selected, and
    // would otherwise return without opening its own.
    SelectUtf8Clam();
    SelectLanguageClam();
    opened.release();
}

// Reads at most one entry from each clam, starting at its beginning. Once one is found the other
// clam is still selected and rewound, but not read. Without phonetic data both rounds look at the
// UTF-8 clam.
bool UniClamBackstore::HoldsAnEntry() {
    std::uint16_t entry[MER_UNIDICT_NEXT_UNITS];
    bool found = false;
    for (bool utf8 : {false, true}) {
        if (utf8)
            SelectUtf8Clam();
        else
            SelectLanguageClam();
        mer_unidict_rewind(unidict);
        found = found || mer_unidict_next(unidict, entry, MER_UNIDICT_NEXT_UNITS) != 0;
    }
    SelectLanguageClam();
    return found;
}

UniClamBackstore::~UniClamBackstore() {
    // Closing comes before removal, so the engine has let go of the unidict when its file is
    // deleted. A store in memory never asks for removal, as it names no file.
    mer_unidictclose(unidict);
    if (deleteOnClose)
        RemoveItem(file);
}

void *UniClamBackstore::GetHandle() { return unidict; }

void UniClamBackstore::SelectUtf8Clam() {
    if (mer_unidict_uclamselected(unidict))
        return;
    std::uint32_t status = 0;
    // A null result means success here, and anything else failure. The first call tries to open
    // the clam, the second to create it, and only a failure of the second is thrown.
    if (mer_unidict_clamopen(nullptr, 0, unidict, &status) == nullptr)
        return;
    status = 0;
    if (mer_unidict_clamopen(nullptr, MER_CLAM_CREATE, unidict, &status) != nullptr)
        throw LM_exception(MerStatusToErrorCode(status), MerStatusMessage(status));
}

void UniClamBackstore::SelectLanguageClam() {
    // Without phonetic data this leaves the UTF-8 clam selected. If the UTF-8 clam is not
    // selected, the language clam is taken to be selected already.
    if (!phonetic || !mer_unidict_uclamselected(unidict))
        return;
    // A clam opened before is only selected again; opening by path would load the phonetic
    // data anew on every change.
    if (mer_unidict_select(unidict, language))
        return;
    std::uint32_t status = 0;
    const UniCharPath phoneticPath(phonetic->GetPath());
    if (mer_u_unidict_clamopen(phoneticPath.get(), 0, unidict, &status) == nullptr)
        return;
    status = 0;
    if (mer_u_unidict_clamopen(phoneticPath.get(), MER_CLAM_CREATE, unidict, &status) != nullptr)
        throw LM_exception(MerStatusToErrorCode(status), MerStatusMessage(status));
}

void UniClamBackstore::SelectClamFor(std::uint32_t wordClass) {
    if (phonetic && wordClass == MER_WORD_COMPLETE)
        SelectLanguageClam();
    else
        SelectUtf8Clam();
}

LM_UniString UniClamBackstore::First() { return LM_UniString(); }

bool UniClamBackstore::AtEnd() { return true; }

LM_UniString UniClamBackstore::Next() { return LM_UniString(); }

void UniClamBackstore::GetWords(std::set<LM_UniString> &) {}

// A refused word is reported through the return value, while AddWordPair throws. An addition can
// only turn mayHoldWords on; turning it off takes a look into both clams.
unsigned UniClamBackstore::AddWord(const LM_UniString &word) {
    MerWord w(word, language);
    SelectClamFor(w.wordClass());
    const int added = mer_unidict_add(unidict, w.record());
    SelectLanguageClam();
    mayHoldWords = mayHoldWords || added != 0;
    return added ? kBackstoreWordStored : kBackstoreWordRefused;
}

unsigned UniClamBackstore::RemoveWord(const LM_UniString &word) {
    MerWord w(word, language);
    if (phonetic && w.wordClass() == MER_WORD_COMPLETE) {
        SelectLanguageClam();
    } else {
        w.SetUtf8Form();
        // The limit counts bytes, not letters: a form of 32 two-byte letters is 64 bytes long and
        // returns here with nothing changed, one of 31 is 62 bytes long and goes on to the delete.
        if (std::strlen(w.utf8()) >= kUtf8RemoveLimit)
            return 0;
        SelectUtf8Clam();
    }
    const int deleted = mer_unidict_delete(unidict, w.record());
    if (!deleted)
        throw LM_exception(kErrorStoreRefused, "Unable to delete from uniclam");
    SelectLanguageClam();
    // The word may have been the last one in either clam, so the flag is read anew from the
    // unidict.
    mayHoldWords = HoldsAnEntry();
    return 0;
}

unsigned UniClamBackstore::AddWordPair(const LM_UniString &misspelling,
                                       const LM_UniString &correction) {
    // Each half is cut separately, so a long misspelling cannot push out the separator or the
    // correction. "teh" and "the" give 3 + 1 + 3 units and the closing zero, 8 in all.
    std::vector<unsigned short> text = Head(misspelling, kMerUnicodeWordUnits - 1);
    text.push_back(MER_CLAM_PAIR);
    const std::vector<unsigned short> second = Head(correction, kMerUnicodeWordUnits - 1);
    text.insert(text.end(), second.begin(), second.end());
    text.push_back(0);
    MerWord w(text.data(), language);
    SelectClamFor(w.wordClass());
    if (!mer_unidict_add(unidict, w.record()))
        throw LM_exception(kErrorStoreRefused, "Unable to add to clam");
    SelectLanguageClam();
    mayHoldWords = true;
    return kBackstoreWordStored;
}

void UniClamBackstore::EmptySelectedClam() {
    std::uint16_t entry[MER_UNIDICT_NEXT_UNITS];
    std::vector<std::uint16_t> previous;
    mer_unidict_rewind(unidict);
    // Each round takes the first entry, deletes it and rewinds. With entries A and B it removes A,
    // then B, and ends when the third read finds nothing.
    while (mer_unidict_next(unidict, entry, MER_UNIDICT_NEXT_UNITS)) {
        // The whole buffer is compared, not just the entry's text. The previous copy starts out
        // empty, so the first entry never matches it.
        const std::vector<std::uint16_t> current(entry, entry + MER_UNIDICT_NEXT_UNITS);
        // An entry that comes back after its delete reported success cannot be removed this
        // way; stop rather than loop.
        if (current == previous)
            break;
        MerWord w(entry, language);
        if (!mer_unidict_delete(unidict, w.record()))
            break;
        previous = current;
        mer_unidict_rewind(unidict);
    }
}

unsigned UniClamBackstore::Clear() {
    SelectLanguageClam();
    EmptySelectedClam();
    SelectUtf8Clam();
    EmptySelectedClam();
    SelectLanguageClam();
    // EmptySelectedClam can stop early with entries left, so the flag is looked up instead of
    // being set to false.
    mayHoldWords = HoldsAnEntry();
    return 0;
}

} // namespace quorlex
