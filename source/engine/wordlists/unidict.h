// Unidicts: one file that holds several clams, one per engine language and one UTF-8 clam for
// words of no engine language, sharing one stream, block count and page cache. The open
// functions report failures as texts (null on success).
// Concurrency: Any threads at once: every call on one unidict takes its own lock, then its clams'.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "engine/base/page_cache.h"
#include "engine/base/word_filter.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/word.h"
#include "engine/wordlists/clam.h"

namespace quorlex {

constexpr std::uint8_t MER_UNIDICT_VERSION = 6;
constexpr std::uint8_t MER_KIND_UNIDICT = 10;
constexpr int MER_UNIDICT_SLOTS = 59;
constexpr int MER_UNIDICT_MAX_CLAMS = 256;
// Selection value of the UTF-8 clam, and of no selection.
constexpr int MER_UNIDICT_UTF8 = -1;
constexpr int MER_UNIDICT_NONE = -2;
// Room that mer_unidict_next needs for the longest word it hands out (127 bytes of UTF-8 or of
// a code page become at most 127 units), NUL included.
constexpr std::size_t MER_UNIDICT_NEXT_UNITS = 128;

struct mer_unidict {
    std::uint8_t kind; // 10
    std::uint8_t directory[MER_BLOCK_SIZE];
    mer_clam_file holder;
    mer_cache *cache; // owned
    bool read_only;
    int last_opened; // index of the last opened language clam, -1 none
    int current;     // index into clams, MER_UNIDICT_UTF8 or MER_UNIDICT_NONE
    int clam_count;
    mer_clam *clams[MER_UNIDICT_MAX_CLAMS];
    mer_clam *utf8;
    std::uint32_t current_start;
    std::uint32_t current_language;
    int found_language; // language of the clam that answered the last find: -1 none, 0 UTF-8
    // The signatures of the words added to its clams since it was created (incomplete for a
    // unidict read from a file), and the language of the selected language clam (0 while the
    // UTF-8 clam or none is selected), both read by mer_unidict_may_hold without the lock.
    mer_word_filter filter;
    std::atomic<std::uint32_t> selected_language;
    // Held by every call on the unidict, lookups and changes alike (engine/base/handle_lock.h).
    mutable std::recursive_mutex lock;
};

// Score callback of the second candidate visit: (candidate, value, score, context, threshold).
typedef void (*mer_word_score_fn)(const mer_word *candidate, std::uint32_t value,
                                  std::uint32_t score, void *context, std::uint32_t *threshold);

// Opens (or with MER_CLAM_CREATE creates) a unidict. Status 1 no memory, 2 not opened, 3 read
// or write failure, 5 not a unidict of version 6.
mer_unidict *mer_u_unidictopen(const std::uint16_t *path, std::uint32_t flags,
                               std::uint32_t *status);
mer_unidict *mer_unidictopen(const char *path, std::uint32_t flags, std::uint32_t *status);
// The same over an open stream, which the unidict then owns (closed also when the open fails).
mer_unidict *mer_unidict_open_stream(std::FILE *stream, std::uint32_t flags, bool read_only,
                                     std::uint32_t *status);
// Closes every clam, writes back and drops the file's blocks, closes the file and frees the
// cache and the handle. 1 when everything was written back and every clam was the
// unidict's own.
int mer_unidictclose(mer_unidict *unidict);

// Opens or creates the clam of a language. Null on success, else an error text.
const char *mer_unidict_clamopen(const char *phon_path, std::uint32_t flags, mer_unidict *unidict,
                                 std::uint32_t *status);
const char *mer_u_unidict_clamopen(const std::uint16_t *phon_path, std::uint32_t flags,
                                   mer_unidict *unidict, std::uint32_t *status);
const char *mer_unidict_clamopen_with_phon(mer_phon *phon, std::uint32_t flags,
                                           mer_unidict *unidict, std::uint32_t *status);
const char *unidict_clam8open(std::uint32_t flags, mer_unidict *unidict, std::uint32_t *status);

// Selects the clam of a language (0: the UTF-8 clam); 1 when there is one open.
int mer_unidict_select(mer_unidict *unidict, std::uint32_t language);
int mer_unidict_uclamselected(const mer_unidict *unidict);
int mer_unidict_has_current(const mer_unidict *unidict);
// Whether the UTF-8 clam is selected; the selected clam's language into *language.
int mer_unidict_current_language(const mer_unidict *unidict, std::uint32_t *language);
// The language of the clam that answered the last find: -1 none, 0 the UTF-8 clam.
int mer_unidict_found_language(const mer_unidict *unidict);

int mer_unidict_find(mer_word *word, mer_unidict *unidict, std::uint32_t *value,
                     std::uint32_t *variant, std::uint32_t language);
// 0 when mer_unidict_find of the word for the language surely finds nothing (and leaves no
// entry found in any clam), else 1; with a null word, 0 when it surely finds no word at all.
// Takes no lock. It may fill in the word's UTF-8 form, as the find does.
int mer_unidict_may_hold(const mer_unidict *unidict, mer_word *word, std::uint32_t language);
int mer_unidict_getentry(mer_unidict *unidict, mer_word *word);
void mer_unidict_rewind(mer_unidict *unidict);
// The selected clam's next whole word in UTF-16 into out (capacity units, at least
// MER_UNIDICT_NEXT_UNITS for every word to fit); 0 at the end.
int mer_unidict_next(mer_unidict *unidict, std::uint16_t *out, std::size_t capacity);
int mer_unidict_add(mer_unidict *unidict, mer_word *word);
int mer_unidict_delete(mer_unidict *unidict, mer_word *word);

// The plain candidate visit: the word's 8-bit form through the selected language clam.
int mer_unidict_visit(mer_unidict *unidict, const mer_word *word, mer_score_fn callback,
                      void *context);
// The second visit: candidates as engine words of the clam's language; then a pair whose
// misspelling is the word, in the language clam (by the word's 8-bit form) and in the UTF-8
// clam (by its UTF-8 form), offers its correction with the score 65535.
int mer_unidict_visit_word(mer_unidict *unidict, mer_word *word, std::uint32_t kind,
                           mer_word_score_fn callback, void *context);

} // namespace quorlex
