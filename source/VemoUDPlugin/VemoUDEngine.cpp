/*
 * Files each word under a key in a chained hash table, so that a misspelling finds its correction
 * and an unmarked word its marked form. The control bytes in a word settle its type, the type
 * settles the key, and the key's hash picks the chain; adding and looking up must agree on this
 * path, or stored words can no longer be found. Removal only sets a flag, so an entry keeps its
 * place in the chain.
 */
#include "VemoUDPlugin/VemoUDEngine.h"

#include <cstring>
#include <memory>
#include <new>
#include <utility>

namespace QVUDPlugin {

namespace {

// The key of a word of the given type.
std::string KeyOf(const char *word, char type) {
    std::string key;
    if (type == VemoUDEngine::kMisspeltPair) {
        std::string text;
        VemoUDEngine::splitMisspeltPairAndCopy(key, text, word);
    } else if (type == VemoUDEngine::kHyphenatedWord) {
        VemoUDEngine::removeHyphenCharsAndCopy(key, word);
    } else {
        key = word;
    }
    return key;
}

} // namespace

VemoUDEngine::VemoUDEngine() {
    try {
        buckets_.resize(kBucketCount);
    } catch (const std::bad_alloc &) {
        // No buckets: the table stays empty for good.
    }
}

VemoUDEngine::~VemoUDEngine() = default;

bool VemoUDEngine::wordContainsMisspeltPair(const char *word) {
    return std::strchr(word, kPairSeparator) != nullptr;
}

bool VemoUDEngine::wordContainsHyphenPoint(const char *word) {
    for (const char *p = word; *p; ++p)
        if (isHyphenMark(*p))
            return true;
    return false;
}

char VemoUDEngine::get_word_type(const char *word) {
    // The separator is tested first: a word holding both a separator and hyphen marks is a pair,
    // and its marks stay in the key and text.
    if (wordContainsMisspeltPair(word))
        return kMisspeltPair;
    if (wordContainsHyphenPoint(word))
        return kHyphenatedWord;
    return kPlainWord;
}

std::uint64_t VemoUDEngine::hashWord(const char *word) {
    std::uint64_t h = 0;
    for (const char *p = word; *p; ++p) {
        // Bytes from 0x80 up count as negative whether or not plain char is signed, and the sum
        // wraps modulo 2^64. For "ab", h is 97, then 98 + 6208 + 6356992 - 97 = 6363201, which
        // falls in bucket 201 of 500.
        const std::uint64_t c =
            static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<signed char>(*p)));
        h = c + (h << 6) + (h << 16) - h;
    }
    return h;
}

void VemoUDEngine::removeHyphenCharsAndCopy(std::string &out, const char *word) {
    out.clear();
    for (const char *p = word; *p; ++p)
        if (!isHyphenMark(*p))
            out.push_back(*p);
}

void VemoUDEngine::splitMisspeltPairAndCopy(std::string &outKey, std::string &outText,
                                            const char *word) {
    const char *separator = std::strchr(word, kPairSeparator);
    if (!separator) {
        outKey = word;
        outText.clear();
        return;
    }
    outKey.assign(word, separator);
    outText = separator + 1;
}

const VemoUDEngine::Entry *VemoUDEngine::findEntry(const char *key, char type) const {
    if (buckets_.empty())
        return nullptr;
    const std::uint64_t hash = hashWord(key);
    const bool byKey = type == kMisspeltPair || type == kHyphenatedWord;
    for (const Link &link : buckets_[bucketOf(hash)]) {
        const Entry *e = link.entry.get();
        if (e->deleted)
            continue;
        // The type test keeps a plain word "teh" in the same chain from answering for a pair whose
        // key is "teh".
        if (byKey ? link.keyHash == hash && e->type == type && e->key == key : e->word == key)
            return e;
    }
    return nullptr;
}

VemoUDEngine::Entry *VemoUDEngine::findWord(const char *word) const {
    if (buckets_.empty())
        return nullptr;
    // Every entry stands in the bucket of its key, and a word determines its key.
    const char type = get_word_type(word);
    // A plain word is its own key, so it is hashed without building a string.
    const std::uint64_t hash =
        type == kPlainWord ? hashWord(word) : hashWord(KeyOf(word, type).c_str());
    for (const Link &link : buckets_[bucketOf(hash)])
        if (link.keyHash == hash && !link.entry->deleted && link.entry->word == word)
            return link.entry.get();
    return nullptr;
}

bool VemoUDEngine::add(const char *word) {
    if (buckets_.empty())
        return false;
    try {
        const char type = get_word_type(word);
        std::string key;
        std::string text;
        if (type == kMisspeltPair) {
            splitMisspeltPairAndCopy(key, text, word);
        } else {
            key = KeyOf(word, type);
            text = word;
        }
        const std::uint64_t hash = hashWord(key.c_str());
        // A word added before, removed or not, keeps its entry and its place; a new one is
        // appended, so among the entries of one key the first added is found first.
        Chain &chain = buckets_[bucketOf(hash)];
        // Removed entries take part in this search, so adding a word twice leaves one entry and a
        // single remove is enough to hide it.
        for (const Link &link : chain) {
            if (link.keyHash == hash && link.entry->word == word) {
                link.entry->deleted = false;
                return true;
            }
        }
        // If the chain cannot grow, the temporary link frees the new entry and the chain stays as
        // it was.
        chain.push_back(Link{hash, std::unique_ptr<Entry>(new Entry{type, false, std::move(key),
                                                                    std::move(text), word})});
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

bool VemoUDEngine::remove(const char *word) {
    // The entry of exactly this word: removing one pair or marked word leaves the others with
    // the same key alone.
    if (Entry *entry = findWord(word))
        entry->deleted = true;
    return true;
}

bool VemoUDEngine::spellcheck(const char *word) const { return findWord(word) != nullptr; }

const char *VemoUDEngine::suggest(const char *misspelling) const {
    // The returned pointer stays good as long as the table: a removed entry is flagged, not freed,
    // and its text is not changed after it is added.
    const Entry *entry = findEntry(misspelling, kMisspeltPair);
    return entry ? entry->text.c_str() : nullptr;
}

const char *VemoUDEngine::hyphenate(const char *word) const {
    const Entry *entry = findEntry(word, kHyphenatedWord);
    return entry ? entry->text.c_str() : nullptr;
}

} // namespace QVUDPlugin
