/*
 * Keeps a word list in an engine word cache, converting words to 8-bit text on the way in and back
 * to Unicode on the way out. All methods reach the same cache through its handle, and its single
 * read position serves both First/Next and GetWords, so GetWords in the middle of a walk moves
 * that walk to the end.
 */
#include "meridian/MemoryBackstore.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "engine/base/word_cache.h"
#include "meridian/MerNativeText.h"
#include "meridian/MerNativeWord.h"
#include "meridian/MerWordCache.h"

#include <boost/make_shared.hpp>

namespace quorlex {

namespace {

// The store's file is only a placeholder name; it is never opened.
const char kPlaceholderFile[] = "XQK1V5Z";
constexpr std::uint32_t kInitialCacheBytes = 5120;
constexpr std::uint32_t kMarkerBytes = 1;
constexpr std::uint32_t kGrowthStepBytes = 2048;
// A word cache entry's word: 63 bytes and a NUL.
constexpr std::size_t kEntryBufferSize = 64;

mer_wordcache *Cache(const boost::shared_ptr<MerWordCache> &cache) {
    return static_cast<mer_wordcache *>(cache->GetHandle());
}

} // namespace

// hasCurrent starts true, so AtEnd is false until a First or Next call finds no entry.
MemoryBackstore::MemoryBackstore(std::uint32_t engineLanguage, bool readOnly)
    : MerBackstore(FileURL(kPlaceholderFile), engineLanguage, readOnly),
      cache(boost::make_shared<MerWordCache>(kInitialCacheBytes, kMarkerBytes, engineLanguage)),
      hasCurrent(true) {}

MemoryBackstore::~MemoryBackstore() = default;

void *MemoryBackstore::GetHandle() { return cache->GetHandle(); }

void MemoryBackstore::SetGrowthStep(std::uint32_t bytes) {
    mer_wordcache_setgrow(bytes, Cache(cache));
}

unsigned MemoryBackstore::AddWord(const LM_UniString &word) {
    const MerNativeWord n(word, language, true);
    mer_wordcache *c = Cache(cache);
    // A word already present counts as stored, which keeps duplicates out of the cache.
    if (mer_wordcache_find(n.text(), c))
        return kBackstoreWordStored;
    if (!mer_wordcache_add(n.text(), c)) {
        SetGrowthStep(kGrowthStepBytes);
        const int added = mer_wordcache_add(n.text(), c);
        // The step goes back to 0 before the result is tested, so growth is switched off again
        // even when the exception is thrown.
        SetGrowthStep(0);
        if (!added)
            throw LM_exception(kErrorWrongFileType, "Unable to add to CACHE");
    }
    return kBackstoreWordStored;
}

// Words that fail to encode or that the cache does not take are passed over without an error, and
// no growth step is set here. The caller learns what is held from out, which is added to, not
// emptied first.
unsigned MemoryBackstore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                              std::set<LM_UniString> &out) {
    mer_wordcache *c = Cache(cache);
    for (const LM_UniString &word : words) {
        char text[kMerNativeBufferSize];
        if (EncodeWord(text, word.c_str(), language) == 0 && !mer_wordcache_find(text, c))
            mer_wordcache_add(text, c);
    }
    GetWords(out);
    return 0;
}

void MemoryBackstore::GetWords(std::set<LM_UniString> &out) {
    mer_wordcache *c = Cache(cache);
    MerNativeText converter(language);
    mer_wordcache_rewind(c);
    while (!mer_wordcache_atend(c)) {
        char text[kEntryBufferSize];
        mer_wordcache_get(text, c);
        LM_UniString word;
        converter.ToUniString(text, word);
        out.insert(word);
        mer_wordcache_next(c);
    }
}

unsigned MemoryBackstore::RemoveWord(const LM_UniString &word) {
    const MerNativeWord n(word, language, true);
    mer_wordcache *c = Cache(cache);
    // The delete call names no word: it acts on the entry the find has just located, so the two
    // must stay together. An absent word is not an error.
    if (mer_wordcache_find(n.text(), c))
        mer_wordcache_delete(c);
    return 0;
}

LM_UniString MemoryBackstore::First() {
    mer_wordcache_rewind(Cache(cache));
    return Next();
}

LM_UniString MemoryBackstore::Next() {
    mer_wordcache *c = Cache(cache);
    // Tested before reading, so the flag describes the word returned by this call. The last word
    // still leaves AtEnd false; only the call after it returns an empty string and sets AtEnd to
    // true.
    hasCurrent = !mer_wordcache_atend(c);
    if (!hasCurrent)
        return LM_UniString();
    char text[kEntryBufferSize];
    mer_wordcache_get(text, c);
    mer_wordcache_next(c);
    LM_UniString word;
    MerNativeText(language).ToUniString(text, word);
    return word;
}

bool MemoryBackstore::AtEnd() { return !hasCurrent; }

bool MemoryBackstore::DeleteFile() { return false; }

} // namespace quorlex
