#pragma once
// The hyphenation handle as the pattern-file reader builds it. Only the hyphenation sources
// look inside it; everyone else holds a mer_hyph pointer.
// Concurrency: Reading a pattern file belongs to one caller; the handle it makes is read-only
// afterwards.

#include "engine/hyphenation/hyph_trie.h"
#include "engine/hyphenation/hyphenation.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace quorlex {

// Boundary symbol of the marked form (the grave accent): word edges and separators.
constexpr uint8_t MER_HYPH_BOUNDARY = 0x60;
// Longest key the reader builds (the bucket's first symbol and the decoded letters).
constexpr size_t MER_HYPH_KEY_MAX = 64;

// One pattern table (primary patterns or whole-segment exceptions).
struct mer_hyph_table {
    std::vector<uint8_t> text;     // the bucket texts one after the other, each NUL-ended
    std::vector<uint32_t> offsets; // per bucket, the position of its text in `text`
    std::vector<uint8_t> index;    // X bytes of (first symbol, bucket count) pairs, then N
                                   // second symbols
    std::vector<uint16_t> keys;    // per bucket, first symbol << 8 | second symbol
    uint32_t count = 0;            // N
    uint32_t index_size = 0;       // X
    uint32_t text_size = 0;        // T
    mer_hyph_trie trie;            // the decoded entries, for matching
};

// One record of the record table: its data bytes and its text (both inside `records`).
struct mer_hyph_record_ref {
    const uint8_t *data;
    const uint8_t *text;
    size_t text_length;
};

struct mer_hyph {
    uint8_t kind = MER_KIND_HYPHENATION; // engine dictionary head: hyphenation patterns
    uint8_t language = 0;                // engine language, without the variant flag

    mer_hyph_table primary;
    mer_hyph_table secondary;

    // Record table: width, the raw records (R data bytes and a NUL-ended text each) and a
    // view of each record in file order (sorted by text).
    uint8_t record_width = 0;
    std::vector<uint8_t> records;
    std::vector<mer_hyph_record_ref> record_refs;

    // String list: the raw NUL-ended texts and a pointer to each (reversed suffixes in
    // ascending byte order).
    std::vector<uint8_t> string_bytes;
    std::vector<const uint8_t *> strings;

    uint8_t shared_a = 0;
    uint8_t shared_b = 0;
    uint8_t symbols_a[256] = {};
    uint8_t symbols_b[256] = {};
    const uint8_t *classtab = nullptr;
    const uint8_t *basetab = nullptr;
    const uint8_t *lowertab = nullptr;
    // The bytes that the language's code page holds (an engine word of the language is made of
    // them alone); none when the language is no engine language.
    bool word_byte[256] = {};
    // The vowel class of each byte (MER_HYPH_VOWEL, MER_HYPH_Y), by its base letter.
    uint8_t vowels[256] = {};

    uint8_t variant = 0;
    uint16_t block_size = 1024;
    // The pattern file's minimum fragment lengths as its header records them (0: not given).
    uint8_t left_min = 0;
    uint8_t right_min = 0;
    uint32_t language32 = 0;
    // Only the entry of the longest key that ends at a symbol applies there (the "ML" mark).
    bool longest_match = false;
    // The compound level of a file of two levels, read from the second pattern file inside it;
    // null for a file of one level. It has no compound level of its own.
    std::unique_ptr<mer_hyph> compound;
};

// Builds the marked form of the 8-bit word w (n bytes, at most 63) into mf (at least 66
// bytes): returns its length and sets the separator flags (bit 0 the word holds a hyphen, bit 1
// another separator).
int mer_hyph_marked_form(const mer_hyph *handle, const uint8_t *w, int n, uint8_t *mf, int &flags);

// Vowel classes of a byte: its base letter is a, e, i, o or u; or it is y.
constexpr uint8_t MER_HYPH_VOWEL = 1;
constexpr uint8_t MER_HYPH_Y = 2;

// Fills the code-page tables of the handle's language; false when the language has none.
bool mer_hyph_take_tables(mer_hyph *handle);

// The length of an 8-bit word that is an ordinary word of the handle's language (at most 63
// bytes, each of them held by its code page: what the engine's word record takes whole), or -1.
int mer_hyph_word_length(const mer_hyph *handle, const char *word);

// True when the engine language is one of those listed (the rules name their languages so).
inline bool mer_hyph_lang_in(int language, std::initializer_list<int> languages) {
    for (int l : languages)
        if (l == language)
            return true;
    return false;
}

} // namespace quorlex
