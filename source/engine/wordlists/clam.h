// Clam word lists: the engine's updatable word lists, a B+ tree of words in 1024-byte blocks of
// a file, read and written through the page cache. A clam holds plain words, words with
// hyphenation marks (bytes 4, 5, 6 between letters) and pairs of a misspelling and its
// correction (misspelling, byte 8, correction). A UTF-8 clam (flag MER_CLAM_UTF8, only inside
// a unidict) stores UTF-8 words.
// Concurrency: Any threads at once: every call on one clam (lookup or change) takes the clam's own
// lock.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"

namespace quorlex {

// Open flags.
constexpr std::uint8_t MER_KIND_CLAM = 4;

constexpr std::uint16_t MER_CLAM_CREATE = 16;
constexpr std::uint16_t MER_CLAM_READONLY = 64;
constexpr std::uint16_t MER_CLAM_DAMAGED = 128;
constexpr std::uint16_t MER_CLAM_CALLER_FILE = 0x100; // the stream belongs to the caller
constexpr std::uint16_t MER_CLAM_UTF8 = 0x200;
constexpr std::uint16_t MER_CLAM_OWNS_PHON = 0x400;

constexpr std::uint8_t MER_CLAM_VERSION = 6;
// Longest key of an entry (group bytes, letters, marks and a pair's correction).
constexpr std::size_t MER_CLAM_KEY_MAX = 197;
// Longest word of an 8-bit clam and of a UTF-8 clam, in bytes.
constexpr std::size_t MER_CLAM_WORD_MAX = 63;
constexpr std::size_t MER_CLAM_UTF8_WORD_MAX = 127;
// Block numbers of a clam are below this.
constexpr std::uint32_t MER_CLAM_BLOCK_LIMIT = 32768;
// Word bytes with a meaning of their own.
constexpr std::uint8_t MER_CLAM_PAIR = 8;
constexpr std::uint8_t MER_CLAM_MARK_FIRST = 4;
constexpr std::uint8_t MER_CLAM_MARK_LAST = 6;
// Kind flag of the correction visit that measures the pairs instead of the words.
constexpr std::uint32_t MER_CLAM_VISIT_PAIRS = 16;

// A stream and its block count, shared by the clams of one file.
struct mer_clam_file {
    std::FILE *stream;
    std::uint32_t blocks;
};

// Clam handle (kind 4).
struct mer_clam {
    std::uint8_t kind;     // 4
    std::uint8_t language; // engine language, 0 for a UTF-8 clam
    std::uint8_t version;
    std::uint16_t flags;
    mer_clam_file *holder; // own_holder or the caller's
    mer_clam_file own_holder;
    mer_cache *cache;
    mer_phon *phon;
    std::uint32_t start; // root block
    // The entry found by the last find.
    bool has_current;
    std::uint16_t current_value;
    std::size_t current_len;
    std::uint8_t current_key[MER_CLAM_KEY_MAX + 1];
    // Iteration bookmark: the block and index of the last word handed out and its key.
    bool bookmark_valid;
    bool at_end;
    std::uint32_t bookmark_block;
    std::uint32_t bookmark_index;
    std::size_t bookmark_len;
    std::uint8_t bookmark_key[MER_CLAM_KEY_MAX + 1];
    std::uint32_t returned; // words handed out since the rewind
    // 0, or the status of the last failure (3 for an unreadable or damaged structure).
    std::uint32_t last_error;
    std::uint32_t accent_retry;
    // Held by every call on the clam, lookups and changes alike (engine/base/handle_lock.h).
    mutable std::recursive_mutex lock;
};

// Opens or creates (MER_CLAM_CREATE) a clam whose root is block `start`. With a null path the
// holder's open stream is used and left open. Null phonetic data: a default record is made and
// owned. Status 1 no memory, 2 not opened, 3 read or write failure or empty file, 5 version not
// 5 or 6, 6 language differs from the phonetic data's.
mer_clam *mer_multi_clamopen(const char *path, mer_clam_file *holder, std::uint32_t flags,
                             mer_cache *cache, mer_phon *phon, std::uint32_t start,
                             std::uint32_t *status);
// Opens a clam file of its own by UTF-16 path; null phonetic data gives status 6.
mer_clam *mer_u_clamopen(const std::uint16_t *path, std::uint32_t flags, mer_cache *cache,
                         mer_phon *phon, std::uint32_t *status);
// 1 when all its dirty blocks were written back (a damaged clam is not written back).
int mer_clamclose(mer_clam *clam);

// Adds a word (replacing the value of an equal key); 1 added, 0 failed.
int mer_clam_add(const char *word, mer_clam *clam);
// Deletes a word (a pair by its misspelling and correction); 1 done, 0 failed.
int mer_clam_delete(const char *word, mer_clam *clam);
// 1 when the word is stored with a nonzero value whose form admits the form in which the word
// is written (the form check); the stored value goes to *value also when the form check
// refuses it. With *variant nonzero on entry, a word not found is looked for without its
// accents, and *variant becomes 1 when that found it (else 0). The found entry becomes the
// current entry.
int mer_clam_find(const char *word, mer_clam *clam, std::uint32_t *value, std::uint32_t *variant);
// The current entry's word into out; 1 when it has hyphenation marks, else 0.
int mer_clam_getentry(mer_clam *clam, char *out, std::size_t capacity);
void mer_clam_rewind(mer_clam *clam);
// 1 and the next word in key order; 0 at the end or on a read error (mer_clam_error tells
// them apart). Words longer than capacity - 1 bytes are cut.
int mer_clam_next(char *out, std::size_t capacity, mer_clam *clam);
// 0 when the last operation met no fault, else its status (3 for a damaged structure).
std::uint32_t mer_clam_error(const mer_clam *clam);
// 1 when the clam was marked damaged.
int mer_clam_damaged(const mer_clam *clam);
// The correction visit: scores the stored words of the word's phonetic group against it and
// hands the good ones to the callback with their values. Kind flag MER_CLAM_VISIT_PAIRS visits
// pairs by their misspelling and offers them whole. Nothing for a UTF-8 clam, an empty word or
// phonetic data without letters.
int mer_clam_visit(const char *word, std::uint32_t kind, mer_clam *clam, mer_score_fn callback,
                   void *context);

// 1 when a live pair has this misspelling; its correction (as stored) goes to out and, unless
// value is null, the correction's form flags to *value (1 in a UTF-8 clam).
int mer_clam_find_pair(const char *misspelling, mer_clam *clam, char *out, std::size_t capacity,
                       std::uint32_t *value = nullptr);

// Opens the file of a clam (or unidict) for its open flags: created with MER_CLAM_CREATE, else
// for update unless MER_CLAM_READONLY asks otherwise, else for reading, which adds
// MER_CLAM_READONLY to *flags. Null when it cannot be opened.
std::FILE *mer_clam_fopen(const char *path, std::uint32_t *flags);
std::FILE *mer_u_clam_fopen(const std::uint16_t *path, std::uint32_t *flags);

// Word kinds: 3 pair, 2 hyphenated, 1 plain.
int mer_clam_word_kind(const char *word);

// The word-filter signature (engine/base/word_filter.h) of a plain or hyphenated word in a clam
// of the language (0: a UTF-8 clam): every word that a find of this word can match, exactly or
// by the accent-tolerant retry, was added under the same signature. 1 and the signature; 0
// when none can be given (a pair, a word that cannot be normalised), so that a filter cannot
// answer for it.
int mer_clam_signature(const char *word, std::uint32_t language, std::uint64_t *signature);

} // namespace quorlex
