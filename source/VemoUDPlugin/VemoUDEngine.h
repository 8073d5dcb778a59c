#pragma once
// The in-memory word table of one user-dictionary object: a chained hash table of 8-bit
// (UTF-8) words holding plain words, misspelling/correction pairs and words with hyphenation
// marks. No locks: a table belongs to one object, used by one thread at a time.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace QVUDPlugin {

class VemoUDEngine {
public:
    // Entry types, by the control bytes the word holds.
    static constexpr char kPlainWord = 'S';
    static constexpr char kMisspeltPair = 'M';
    static constexpr char kHyphenatedWord = 'H';

    // A pair is stored as misspelling, this byte, correction.
    static constexpr char kPairSeparator = '\x01';
    // Hyphenation marks stand where a word may break; a mark m is a break of kind
    // m - kFirstHyphenMark.
    static constexpr char kFirstHyphenMark = '\x02';
    static constexpr char kLastHyphenMark = '\x04';

    static constexpr std::int32_t kBucketCount = 500;

    struct Entry {
        char type;
        bool deleted;
        // What the entry is found by: the misspelling of a pair, a marked word without its
        // marks, a plain word itself.
        std::string key;
        // What a lookup returns: the correction of a pair, the marked word, the plain word.
        std::string text;
        // The word exactly as it was added.
        std::string word;
    };

    // An empty table; when its buckets cannot be allocated it stays empty for good.
    VemoUDEngine();
    ~VemoUDEngine();
    VemoUDEngine(const VemoUDEngine &) = delete;
    VemoUDEngine &operator=(const VemoUDEngine &) = delete;

    // Stores a word, or revives its removed entry. False when nothing could be stored (no
    // buckets, or memory ran out).
    bool add(const char *word);
    // Marks the live entry of exactly this word removed; always true.
    bool remove(const char *word);
    // True when a live entry holds exactly this word.
    bool spellcheck(const char *word) const;
    // The correction of the first live pair whose misspelling this is; null when none. Owned
    // by the table.
    const char *suggest(const char *misspelling) const;
    // The marked form of the first live marked word that is this word without its marks; null
    // when none. Owned by the table.
    const char *hyphenate(const char *word) const;

    static char get_word_type(const char *word);
    static bool wordContainsMisspeltPair(const char *word);
    static bool wordContainsHyphenPoint(const char *word);
    static bool isHyphenMark(char c) { return c >= kFirstHyphenMark && c <= kLastHyphenMark; }
    // h = c + (h << 6) + (h << 16) - h over the bytes taken as signed values.
    static std::uint64_t hashWord(const char *word);
    // out = the word without its mark bytes.
    static void removeHyphenCharsAndCopy(std::string &out, const char *word);
    // outKey, outText = the bytes before and after the first separator.
    static void splitMisspeltPairAndCopy(std::string &outKey, std::string &outText,
                                         const char *word);

    // For a pair or a marked word: the first live entry of that type whose key is key; for
    // any other type the first live entry whose word is key. Searched in the bucket of key.
    const Entry *findEntry(const char *key, char type) const;

    std::int32_t bucketCount() const { return static_cast<std::int32_t>(buckets_.size()); }

private:
    std::uint32_t bucketOf(std::uint64_t hash) const {
        return static_cast<std::uint32_t>(hash % static_cast<std::uint64_t>(buckets_.size()));
    }
    // One link of a chain: the entry with hashWord of its key, so that a walk compares
    // strings only where the hashes agree. A chain is kept as one array, in the order its
    // entries were added, so that a walk reads memory in a row instead of following a pointer
    // per entry: with a few hundred words per bucket that is what a lookup costs.
    struct Link {
        std::uint64_t keyHash;
        std::unique_ptr<Entry> entry; // every entry is owned by its link
    };
    typedef std::vector<Link> Chain;

    // The live entry holding exactly this word; null when none.
    Entry *findWord(const char *word) const;

    // kBucketCount chains, or none when they could not be allocated.
    std::vector<Chain> buckets_;
};

} // namespace QVUDPlugin
