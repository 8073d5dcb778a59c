// Thesaurus files and lookup: a main lexicon of headwords (lexicon flag 0x0040) followed by
// the irregular-form store, a header, the number-to-position tables, the code tables of the
// meanings' texts and the bit-packed meaning data (docs/formats.md, "Thesaurus"). A lookup
// finds a word's headword, collects its meanings and, for a language with analysis hooks
// (English), those of the headwords of its base forms; the meanings' labels, texts and related
// words are then read on demand, and corrections can be filtered to headwords. A file is read in
// place through a read-only map of it (a memory stream, which has none, by blocks through the
// page cache), so that open copies only its tables and lookups touch only the bytes they need.
// A context serves one caller at a time: a lookup's state and the lists it hands out live in
// it until the next lookup. What it loads at open is not changed afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "engine/base/page_cache.h"
#include "engine/correct/correct.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/thesaurus/analysis.h"
#include "engine/thesaurus/bit_reader.h"
#include "engine/thesaurus/irregular_store.h"
#include "platform/MappedFile.h"

namespace quorlex {

struct mer_searchpath;

// Header flags, in the high byte of header word w1 (header byte 3).
constexpr std::uint16_t MER_THES_CODED_TEXTS = 0x0200; // byte 3 bit 1: meanings carry texts
constexpr std::uint16_t MER_THES_INDEXED = 0x0400;     // byte 3 bit 2: indexed meaning lists
// Format mark of header word w0: bits 8-9 must not both be 0.
constexpr std::uint16_t MER_THES_FORMAT_MASK = 0x0300;
constexpr std::uint16_t MER_THES_FORMAT = 0x0100;

// The size of the header that we write, and the least size a file may give.
constexpr std::uint16_t MER_THES_HEADER_SIZE = 34;
// Meanings kept per lookup when the header's w0 gives 0.
constexpr std::uint32_t MER_THES_DEFAULT_MEANINGS = 50;
// Lookup mode of a thesaurus lexicon: the accent-tolerant retry and ordinal counting.
constexpr std::uint32_t MER_LOOKUP_ORDINALS = 4;
constexpr std::uint32_t MER_THES_LOOKUP_MODE = MER_LOOKUP_ACCENT_RETRY | MER_LOOKUP_ORDINALS;
// A headword's entry number: its data block times 512 plus its ordinal in the block; a meaning
// area covers 256 numbers (half a block).
constexpr unsigned MER_THES_ORDINAL_BITS = 9;
constexpr unsigned MER_THES_AREA_BITS = 8;
constexpr std::uint32_t MER_THES_NO_HEADWORD = 0xFFFFFFFFu;
// The relations of a meaning's word lists (0 always present).
constexpr std::uint32_t MER_THES_RELATIONS = 5;
// Longest list entry, with its NUL.
constexpr std::size_t MER_THES_ENTRY_MAX = 256;
// Size of a meaning record and of the list texts' pool.
constexpr std::size_t MER_THES_RECORD_SIZE = 1024;
constexpr std::size_t MER_THES_POOL_SIZE = 16384;

// Header words.
enum mer_thes_word : unsigned {
    MER_THES_W_MEANINGS = 0,        // low byte: meanings kept per lookup; bits 8-9 format
    MER_THES_W_FLAGS = 1,           // high byte: header byte 3
    MER_THES_W_AREAS = 2,           // entries of table 1: area positions' low parts
    MER_THES_W_AREA_STEPS = 3,      // entries of table 2: their thresholds
    MER_THES_W_GROUPS = 4,          // entries of table 3: group positions' low parts
    MER_THES_W_GROUP_STEPS = 5,     // entries of table 4: their thresholds
    MER_THES_W_CODE_LENGTHS = 6,    // count bytes of the text code (code lengths 1 to w6)
    MER_THES_W_SYMBOLS = 7,         // symbol bytes of the text code
    MER_THES_W_WORDS = 8,           // words of the text code's word list
    MER_THES_W_WORD_BYTES = 9,      // bytes of the word list
    MER_THES_W_REFERENCES = 11,     // headword references kept per meaning
    MER_THES_W_REFERENCE_BITS = 12, // low byte: bits of a headword reference
    MER_THES_W_HEADER_BITS = 13,    // low byte: bits of a meaning header
    MER_THES_W_POINTER_BITS = 14,   // low byte: bits of a meaning pointer
};

// Modes of mer_thes_meaning_read.
constexpr int MER_MEANING_FULL = 0; // position, header, text and references
constexpr int MER_MEANING_HERE = 1; // from where the reader stands, up to the text
constexpr int MER_MEANING_TEXT = 2; // position, header and text

// A number-to-position mapping: 16-bit low parts and the thresholds of their high parts.
struct mer_thes_mapping {
    const std::uint16_t *low;
    std::uint32_t count;
    const std::uint16_t *steps;
    std::uint32_t step_count;
};

// Where a meaning pointer of indexed lists led: the pointer plus 1 (0: unused) and the bit
// position of the meaning's header.
struct mer_thes_seek_memo {
    std::uint64_t pointer;
    std::uint64_t bit;
};
constexpr std::size_t MER_THES_SEEK_MEMO = 64;

struct mer_thes {
    mer_lex *lex;                // owned
    platform::MappedFile mapped; // the whole file, read in place; nothing for a memory stream
    const mer_phon *phon;        // not owned
    mer_cache *cache;            // not owned
    std::uint32_t language;
    std::uint16_t w[16]; // header words
    std::uint32_t max_meanings;
    unsigned ref_bits, header_bits, pointer_bits;
    int coded, indexed;

    std::uint16_t *tables; // the four tables, one block
    mer_thes_mapping areas, groups;
    std::uint32_t *area_pos; // the extra index: every area's position (indexed lists)

    // Code tables of the texts.
    std::uint8_t *code_counts;
    std::uint8_t *code_symbols;
    std::uint8_t *word_list;
    const std::uint8_t **words;
    std::uint8_t *word_len;

    mer_thes_store store;
    std::uint64_t data_start; // file offset of the meaning data
    std::uint64_t data_size;  // its bytes
    mer_bits bits;

    // The last lookup.
    char word[64];            // the word as given, cut to 63 bytes
    std::uint32_t form;       // its form flags
    std::uint32_t count;      // meanings held
    std::uint64_t *positions; // max_meanings + 1: bit positions (inline) or pointers (indexed)
    std::uint32_t bounds[4];  // end of the word's own meanings, then of each candidate's
    std::uint32_t owner[4];   // headword numbers of the word and of the candidates
    char candidate_text[256];
    char *candidates[MER_THES_CANDIDATES + 1];
    const mer_infl_record *candidate_records[MER_THES_CANDIDATES + 1];
    mer_thes_analysis analysis;
    const mer_thes_hooks *hooks; // the language's analysis hooks, null when none

    mer_thes_seek_memo seek_memo[MER_THES_SEEK_MEMO]; // by pointer modulo its size

    // The meaning read last.
    std::uint32_t current;
    std::uint32_t rel_count[MER_THES_RELATIONS];
    std::uint32_t rel_start[MER_THES_RELATIONS];
    std::uint32_t *refs; // w11 + 1
    std::uint32_t ref_capacity;
    std::uint8_t record[MER_THES_RECORD_SIZE];
    char text[MER_THES_ENTRY_MAX];

    // The lists of the meaning built last (0: none).
    std::uint32_t list_meaning;
    char **lists[MER_THES_RELATIONS];
    char **list_slots; // ref_capacity + 5
    char *pool;

    // Suggestions.
    mer_searchpath *path;
    mer_correct_ctx correct;
    char **suggestions; // MER_CORRECT_CAPACITY + 1
    char *suggestion_text;
};

// Opens a thesaurus: the main lexicon (mer_u_lexopen, its statuses), then the thesaurus data:
// status 4 without lexicon flag 0x0040 or with a morphology table, 3 when the data cannot be
// read, 5 for a bad header or tables, 1 without memory. On failure everything is closed.
mer_thes *mer_u_thesopen(const std::uint16_t *path, std::uint32_t start_block, mer_cache *cache,
                         const mer_phon *phon, std::uint32_t *status);
// The same for an 8-bit (UTF-8) path, and over an open stream (owned from then on).
mer_thes *mer_thesopen(const char *path, std::uint32_t start_block, mer_cache *cache,
                       const mer_phon *phon, std::uint32_t *status);
mer_thes *mer_thes_open_stream(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                               const mer_phon *phon, std::uint32_t *status);
// Frees the correction context, the tables and the lexicon; null is accepted.
void mer_thesclose(mer_thes *thes);

// Looks a word (8-bit, cut to 63 bytes) up -> its number of meanings, 0 when it is not a
// headword and has no base form that is.
std::uint32_t mer_thes_lookup(const char *word, mer_thes *thes);
// Of the last lookup's meanings, how many are the word's own (the rest were reached through
// its base forms).
std::uint32_t mer_thes_own_meanings(const mer_thes *thes);
// Meaning i (1 to the count): its part-of-speech label, text and extra text, valid until the
// next call; 1 when given, else 0 with all three null.
int mer_thes_meaning(std::uint32_t i, const char **label, const char **text, const char **extra,
                     mer_thes *thes);
// The words of relation k (0 to 4) of meaning i, a null-terminated list valid until another
// meaning's lists are asked for or the next lookup; null for a bad i or k.
char **mer_thes_list(std::uint32_t i, std::uint32_t k, mer_thes *thes);
// Corrections of a word that are headwords with meanings, in the correction's order; a
// null-terminated list valid until the next suggestion. Replaces the lookup state. A word
// without a letter of the code page has none, and a correction without one is none; a
// headword is given once, under its first
// correction; a lower-case correction whose headword is written with capitals in every one of
// its meanings ("london": "London") is given as its first meaning writes it.
char **mer_thes_suggest(const char *word, mer_thes *thes);

// The headword with a given entry number: its first attribute and its word (8-bit, the stored
// normal form) in out; 0 when there is no such entry.
std::uint32_t mer_thes_headword(mer_thes *thes, std::uint32_t number, char *out,
                                std::size_t capacity);
// The byte position of mapping entry i (low part plus 65536 times the thresholds up to i).
std::uint64_t mer_thes_position(const mer_thes_mapping *map, std::uint32_t i);

// The lexicon check of the analysis: 1 when the lexicon holds the word with a first attribute
// of 1 or 2 (context: the thesaurus).
int mer_thes_check(const char *word, std::uint32_t flags, void *context);

} // namespace quorlex
