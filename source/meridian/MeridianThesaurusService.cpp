/*
 * Answers thesaurus queries from an engine handle that holds one lookup at a time. The constructor
 * opens phonetic data and then the thesaurus over a page cache; a lookup hands the caller a word
 * object that comes back to the service whenever its meanings or related words are read. Service
 * and words point at each other, so whichever goes first tells the other. Shared state is the
 * pointer to the word whose lookup the engine holds: code that runs another lookup or a suggestion
 * must update it, or meanings would be read from the wrong entry. Engine texts are converted to
 * UTF-16 on the way out.
 */
#include "meridian/MeridianThesaurusService.h"

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "IServiceFactory.h"
#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/ServiceTypes.h"
#include "core/UniCharPath.h"
#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/thesaurus/thesaurus.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerFailureMessages.h"
#include "meridian/MerFileKindTable.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerStatus.h"
#include "meridian/MeridianDictionary.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace quorlex {

namespace {

constexpr int kCacheBuffers = 5;
constexpr int kCacheSlots = 10;

// The room for the UTF-16 form of the engine texts most lookups give (related words, labels),
// made on the stack; a longer text takes room of its own.
constexpr std::size_t kTextRoom = 256;

// Converts an engine text into room, or into longer when room is too small, and returns the
// zero-terminated UTF-16 form. An 8-bit text never needs more units than bytes: an escape of
// three bytes is one unit.
const std::uint16_t *Units(const char *text, std::uint32_t language,
                           std::uint16_t (&room)[kTextRoom], std::vector<std::uint16_t> &longer) {
    // The count includes the terminating zero, so a text of 255 bytes still fits in the room and
    // one of 256 goes to the vector. The pointer returned is good only until the next call with
    // the same buffers.
    const std::size_t capacity = std::strlen(text) + 1;
    std::uint16_t *units = room;
    if (capacity > kTextRoom) {
        longer.assign(capacity, 0);
        units = longer.data();
    }
    mer_cp_to_u(units, text, capacity, nullptr, language);
    return units;
}

// The UTF-16 form of an engine text, empty for none.
LM_UniString Text(const char *text, std::uint32_t language) {
    if (!text)
        return LM_UniString();
    std::uint16_t room[kTextRoom];
    // Declared here rather than in Units, so that a long text's storage lives until the string is
    // made from it.
    std::vector<std::uint16_t> longer;
    return LM_UniString(Units(text, language, room, longer));
}

// Appends the UTF-16 form of every text of a list (ended by a null) to out, each string made in
// its place.
void AppendList(char **list, std::uint32_t language, std::vector<LM_UniString> &out) {
    // Counting first lets the vector grow once; a null list counts as empty and appends nothing.
    std::size_t count = 0;
    for (char **entry = list; entry && *entry; ++entry)
        ++count;
    out.reserve(out.size() + count);
    std::uint16_t room[kTextRoom];
    std::vector<std::uint16_t> longer;
    for (std::size_t i = 0; i < count; ++i)
        out.emplace_back(Units(list[i], language, room, longer));
}

} // namespace

MeridianThesaurusService::MeridianThesaurusService(IServiceFactory *provider,
                                                   unsigned short language)
    : ThesaurusService(provider), engineLanguage(MerEngineLanguageOrZero(language)),
      current(nullptr), pageCache(nullptr, mer_cache_free), phonetic(nullptr, mer_phon_free),
      thesaurus(nullptr, mer_thesclose) {
    IDictionarySet *set = provider->GetDictionarySet(kServiceTypeThesaurus, language);
    // Only the set's first dictionary is considered. No set, an empty set and a dictionary of
    // another class all end in the same exception.
    MeridianDictionary *dictionary =
        set && set->Size() != 0 ? dynamic_cast<MeridianDictionary *>(*set->Begin()) : nullptr;
    if (!dictionary)
        throw LM_exception(kErrorServiceNotOffered,
                           MerNoDictionaryMessage("thesaurus", language, provider));
    pageCache.reset(mer_cache_create(kCacheBuffers, kCacheSlots));
    std::uint32_t status = 0;
    {
        const UniCharPath path(dictionary->GetSecondFile());
        phonetic.reset(mer_u_phon_alloc(path.get(), 0, &status));
    }
    // A cache or phonetic data that could not be made is not reported at once: the thesaurus then
    // stays null and the check below covers all three.
    if (pageCache && phonetic) {
        const UniCharPath path(dictionary->GetFirstFile());
        thesaurus.reset(mer_u_thesopen(path.get(), 0, pageCache.get(), phonetic.get(), &status));
    }
    // Phonetic data present means that the cache or the thesaurus failed, and the message names
    // the thesaurus file. A failed cache leaves status at MER_OK, so ERR_ALLOC is reported.
    if (!thesaurus)
        throw LM_exception(kErrorInternal,
                           phonetic ? MerOpenFailure("Thesaurus", dictionary->GetFirstFile(),
                                                     status != MER_OK ? status : ERR_ALLOC)
                                    : MerOpenFailure("phon", dictionary->GetSecondFile(),
                                                     status != MER_OK ? status : ERR_ALLOC));
}

MeridianThesaurusService::~MeridianThesaurusService() {
    // Orphaned words no longer call Forget, which would otherwise reach a destroyed service when
    // the host deletes them later.
    for (MeridianThesaurusWord *word : words)
        word->Orphan();
    // The thesaurus reads through the cache and the phonetic data: it goes first.
    thesaurus.reset();
}

void MeridianThesaurusService::Forget(MeridianThesaurusWord *word) {
    words.erase(word);
    // Without this, a later word allocated at the same address would be taken for the holder of
    // the engine's lookup.
    if (current == word)
        current = nullptr;
}

IThesaurusWord *MeridianThesaurusService::LookUp(LM_UniString const &word) {
    // Converted before the engine is called: when the word is refused, the engine's lookup and
    // current still match.
    const MerNativeWord native(word, engineLanguage, false);
    const std::uint32_t count = mer_thes_lookup(native.text(), thesaurus.get());
    MeridianThesaurusWord *result = nullptr;
    if (count > 0) {
        // Clamped, not just cast: 70000 meanings become 65535, where a bare cast would give 4464.
        const unsigned short meanings = static_cast<unsigned short>(
            std::min<std::uint32_t>(count, std::numeric_limits<unsigned short>::max()));
        // The caller owns the word once it is returned; the service only knows of it.
        std::unique_ptr<MeridianThesaurusWord> made =
            std::make_unique<MeridianThesaurusWord>(this, word, meanings);
        // Registered while still owned here, so a failed insertion frees the word.
        words.insert(made.get());
        result = made.release();
    }
    // Null when nothing was found: the engine's previous lookup is gone all the same, and the word
    // that held it must look itself up again.
    current = result;
    return result;
}

void MeridianThesaurusService::GetSuggestions(LM_UniString const &word,
                                              std::vector<LM_UniString> &out) {
    // The suggestion run replaces the engine's lookup.
    current = nullptr;
    out.clear();
    const MerNativeWord native(word, engineLanguage, false);
    AppendList(mer_thes_suggest(native.text(), thesaurus.get()), engineLanguage, out);
}

void MeridianThesaurusService::LookUpAgain(MeridianThesaurusWord *word) {
    // Words are compared by address, so two objects for the same text each repeat the lookup when
    // asked in turn.
    if (current == word)
        return;
    const MerNativeWord native(word->GetWord(), engineLanguage, false);
    mer_thes_lookup(native.text(), thesaurus.get());
    current = word;
}

void MeridianThesaurusService::GetMeaningStrings(MeridianThesaurusWord *word, unsigned short index,
                                                 LM_UniString &first, LM_UniString &second,
                                                 LM_UniString &third) {
    LookUpAgain(word);
    // Whatever the engine leaves unset stays null and comes out as an empty string.
    const char *label = nullptr, *text = nullptr, *extra = nullptr;
    // The engine numbers meanings from 1.
    mer_thes_meaning(std::uint32_t(index) + 1, &label, &text, &extra, thesaurus.get());
    // The order differs from the engine's arguments: the supplementary text goes first, then the
    // label, then the text.
    first = Text(extra, engineLanguage);
    second = Text(label, engineLanguage);
    third = Text(text, engineLanguage);
}

void MeridianThesaurusService::GetRelatedWords(MeridianThesaurusWord *word, unsigned short index,
                                               unsigned short relation,
                                               std::vector<LM_UniString> &out) {
    LookUpAgain(word);
    out.clear();
    if (relation >= MER_THES_RELATIONS)
        return;
    AppendList(mer_thes_list(std::uint32_t(index) + 1, relation, thesaurus.get()), engineLanguage,
               out);
}

MeridianThesaurusWord::MeridianThesaurusWord(MeridianThesaurusService *service,
                                             const LM_UniString &word, unsigned short meaningCount)
    : service(service), word(word), meaningCount(meaningCount),
      record(std::make_unique<ThesaurusMeaningStrings>()), cachedIndex(meaningCount) {}

MeridianThesaurusWord::~MeridianThesaurusWord() {
    if (service)
        service->Forget(this);
}

unsigned short MeridianThesaurusWord::GetMeaningCount() { return meaningCount; }

void MeridianThesaurusWord::GetRelatedWords(ThesaurusMeaningIterator const &meaning,
                                            unsigned short relation,
                                            std::vector<LM_UniString> &out) {
    // Cleared here too, so that an orphaned word gives an empty list rather than the caller's old
    // contents.
    out.clear();
    if (service)
        service->GetRelatedWords(this, static_cast<unsigned short>(meaning.index), relation, out);
}

// The word owns a single record and refills it for each new index, so the pointer returned stays
// the same but its strings change with the next different index, and it dies with the word.
ThesaurusMeaningStrings *MeridianThesaurusWord::GetMeaning(unsigned short index) {
    if (index == cachedIndex)
        return record.get();
    if (index >= meaningCount || !service) {
        record->first.SetToEmptyString();
        record->second.SetToEmptyString();
        record->third.SetToEmptyString();
    } else {
        service->GetMeaningStrings(this, index, record->first, record->second, record->third);
    }
    cachedIndex = index;
    return record.get();
}

} // namespace quorlex
