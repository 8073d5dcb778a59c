/*
 * Keeps several word lists, called clams, in one block file whose block 0 is a directory of start
 * blocks, one for a UTF-8 clam and one per language slot. Opening reads that directory into
 * memory; clams are then opened or created over the stream, block count and cache they share, and
 * one of them is made current. Adding, deleting and stepping through words act on the current
 * clam, while a find asks the current language clam first and the UTF-8 clam second, and records
 * which one answered for mer_unidict_getentry. A filter of word signatures, fed by the adds, can
 * rule out a find without the handle lock. Closing goes through the clams first, then the cache
 * and stream they depend on.
 */
#include "engine/wordlists/unidict.h"

#include <cstring>
#include <new>
#include <string>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/handle_lock.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/base/utf8.h"
#include "engine/text/codepage.h"

namespace quorlex {

namespace {

// Directory layout: bytes 4-7 hold the start block of the UTF-8 clam and byte 8 its language,
// which must be 0. Language slots of 16 bytes follow from byte 20, each with a 32-bit start block
// and then the language in its fifth byte. Slot 2 begins at 20 + 2 x 16 = 52, so its language is
// byte 56.
constexpr std::size_t kUtf8Start = 4;
constexpr std::size_t kUtf8Language = 8;
constexpr std::size_t kSlotBase = 20;
constexpr std::size_t kSlotSize = 16;
constexpr std::uint32_t kDirectoryFlags = MER_CACHE_READ | 1;
// The score with which a user's pair offers its correction: the highest a candidate can have.
constexpr std::uint32_t kPairScore = 65535;

std::uint32_t get32(const std::uint8_t *p) {
    std::uint32_t v = 0;
    ByteReader(p, 4).u32le(v);
    return v;
}

// Stores the low byte first, the order get32 reads: 0x0102 becomes 02 01 00 00.
void put32(std::uint8_t *p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Writes the directory to block 0 of the file at once.
bool write_directory(mer_unidict *u) {
    // The block is fetched through the cache that the clams use as well, so directory and clam
    // blocks go to the file by one route.
    std::uint8_t *block = mer_cache_get_block(u->cache, 0, u->holder.stream, MER_CACHE_WRITE | 1);
    if (block == nullptr)
        return false;
    // The copy in memory is the master: callers change u->directory first, and the whole block is
    // replaced from it.
    std::memcpy(block, u->directory, MER_BLOCK_SIZE);
    return mer_cache_write_head(u->cache) == 1;
}

// Null when there is no unidict, when nothing is selected, or when the selected entry holds no
// clam; callers treat all three alike.
mer_clam *selected_clam(mer_unidict *u) {
    if (u == nullptr)
        return nullptr;
    if (u->current == MER_UNIDICT_UTF8)
        return u->utf8;
    if (u->current >= 0 && u->current < u->clam_count)
        return u->clams[u->current];
    return nullptr;
}

mer_clam *selected_language_clam(mer_unidict *u) {
    if (u == nullptr || u->current < 0 || u->current >= u->clam_count)
        return nullptr;
    return u->clams[u->current];
}

// The one place that changes the selection after the open. It keeps current_start,
// current_language and selected_language in step with `current`, which must be set first because
// the two lookups below read it.
void select(mer_unidict *u, int index) {
    u->current = index;
    mer_clam *clam = selected_clam(u);
    u->current_start = clam != nullptr ? clam->start : 0;
    u->current_language = clam != nullptr ? clam->language : 0;
    const mer_clam *language_clam = selected_language_clam(u);
    // Pairs with the acquire load in mer_unidict_may_hold, which reads this field without the
    // handle lock. 0 stands for no language clam.
    u->selected_language.store(language_clam != nullptr ? language_clam->language : 0,
                               std::memory_order_release);
}

// Owns the stream from the call on: each failure closes it, and after success mer_unidictclose
// does. `status` must not be null here; mer_unidict_open_stream sees to that.
mer_unidict *open_stream(std::FILE *stream, std::uint32_t flags, bool read_only,
                         std::uint32_t *status) {
    mer_unidict *u = new (std::nothrow) mer_unidict();
    if (u == nullptr) {
        mer_fclose(stream);
        *status = ERR_ALLOC;
        return nullptr;
    }
    u->kind = MER_KIND_UNIDICT;
    u->holder.stream = stream;
    u->read_only = read_only;
    u->last_opened = -1;
    u->current = MER_UNIDICT_NONE;
    u->found_language = -1;
    // A new unidict holds no word; one read from a file holds words the filter has not seen.
    mer_filter_clear(&u->filter, (flags & MER_CLAM_CREATE) != 0);
    u->selected_language.store(0, std::memory_order_relaxed);
    u->cache = mer_cache_create(10, 100);
    // Undoes a partial open. The discard needs the stream, so it comes before the close, and it is
    // skipped when the cache itself could not be created.
    auto fail = [&](std::uint32_t code) -> mer_unidict * {
        if (u->cache != nullptr)
            mer_cache_discard(u->cache, stream);
        mer_cache_free(u->cache);
        mer_fclose(stream);
        delete u;
        *status = code;
        return nullptr;
    };
    if (u->cache == nullptr)
        return fail(ERR_ALLOC);
    if (flags & MER_CLAM_CREATE) {
        std::uint8_t zeros[MER_BLOCK_SIZE] = {};
        u->directory[0] = MER_UNIDICT_VERSION;
        u->directory[1] = MER_KIND_UNIDICT;
        // A new file is exactly two blocks, the directory and a block of zeros. Checking the size
        // afterwards also refuses a stream that already held more than that.
        if (mer_fseek(stream, 0) != 0 ||
            mer_fwrite(u->directory, MER_BLOCK_SIZE, stream) != MER_BLOCK_SIZE ||
            mer_fwrite(zeros, MER_BLOCK_SIZE, stream) != MER_BLOCK_SIZE ||
            mer_fsize(stream) != 2 * MER_BLOCK_SIZE)
            return fail(ERR_IO);
        // The first clam created will therefore start at block 2. No clam can start at block 0,
        // which lets a start of 0 mean "no clam" in the directory.
        u->holder.blocks = 2;
        return u;
    }
    // An all-ones size counts as a failed query. An empty file and one that ends in a partial
    // block are refused too.
    const std::uint64_t size = mer_fsize(stream);
    if (size == ~std::uint64_t(0) || size == 0 || size % MER_BLOCK_SIZE != 0)
        return fail(ERR_IO);
    std::uint64_t blocks = size / MER_BLOCK_SIZE;
    if (blocks > MER_CLAM_BLOCK_LIMIT)
        blocks = MER_CLAM_BLOCK_LIMIT;
    // Trailing unused blocks (first two bytes 0) are not counted, down to two blocks.
    while (blocks >= 3) {
        // With five blocks of which blocks 3 and 4 begin with two zero bytes and block 2 does not,
        // the count ends at 3. The next clam created then starts at block 3 and reuses the unused
        // tail.
        std::uint8_t head[2] = {0, 0};
        if (mer_fseek(stream, mer_block_offset(blocks - 1)) != 0 ||
            !mer_fread_exact(head, 2, stream))
            return fail(ERR_IO);
        if (head[0] != 0 || head[1] != 0)
            break;
        --blocks;
    }
    u->holder.blocks = static_cast<std::uint32_t>(blocks);
    const std::uint8_t *block = mer_cache_get_block(u->cache, 0, stream, kDirectoryFlags);
    if (block == nullptr)
        return fail(ERR_IO);
    // Later lookups and changes work on this copy, so the block need not stay in the cache.
    std::memcpy(u->directory, block, MER_BLOCK_SIZE);
    if (u->directory[0] != MER_UNIDICT_VERSION)
        return fail(ERR_VERSION);
    return u;
}

// Adds or deletes a word in the selected clam: the UTF-8 clam takes the word's UTF-8 form, a
// language clam its 8-bit form.
int change_selected(mer_unidict *u, mer_word *word, int (*change)(const char *, mer_clam *)) {
    if (u == nullptr || word == nullptr)
        return 0;
    // This takes the handle lock again while the calling add or delete already holds it, so the
    // lock has to be re-entrant.
    if (mer_unidict_uclamselected(u)) {
        // Only a result of 2 is accepted as a usable UTF-8 form, and it has to be asked for before
        // word->utf8 is read.
        if (!word->has_unicode || mer_word_utf8(word) != 2)
            return 0;
        return change(word->utf8, u->utf8);
    }
    mer_clam *clam = selected_language_clam(u);
    if (clam == nullptr || !word->has_native)
        return 0;
    return change(word->native, clam);
}

// UTF-8 text as UTF-16 units.
void utf8_to_units(std::uint16_t *out, std::size_t capacity, const char *text) {
    mer_cfconv_token token = mer_cfconv_acquire();
    mer_utf8_to_u(out, capacity, text, std::strlen(text), token);
    mer_cfconv_release(token);
}

// Replaces the caller's create bit by the directory's answer. A caller that passes MER_CLAM_CREATE
// for a clam already listed gets it opened, not created anew. A read-only unidict makes its clams
// read-only.
std::uint32_t clam_open_flags(const mer_unidict *u, std::uint32_t flags, bool create) {
    flags &= ~std::uint32_t(32);
    flags &= ~std::uint32_t(MER_CLAM_CREATE);
    if (create)
        flags |= MER_CLAM_CREATE;
    if (u->read_only)
        flags |= MER_CLAM_READONLY;
    return flags;
}

} // namespace

mer_unidict *mer_u_unidictopen(const std::uint16_t *path, std::uint32_t flags,
                               std::uint32_t *status) {
    std::uint32_t open_flags = flags;
    std::FILE *stream = mer_u_clam_fopen(path, &open_flags);
    // The opener works on its own copy of the flags and may change it, so a read-only outcome is
    // read from there. It is ignored when creating, and the caller's original flags are what is
    // passed on.
    const bool read_only = !(flags & MER_CLAM_CREATE) && (open_flags & MER_CLAM_READONLY);
    return mer_unidict_open_stream(stream, flags, read_only, status);
}

mer_unidict *mer_unidictopen(const char *path, std::uint32_t flags, std::uint32_t *status) {
    std::uint32_t open_flags = flags;
    std::FILE *stream = mer_clam_fopen(path, &open_flags);
    const bool read_only = !(flags & MER_CLAM_CREATE) && (open_flags & MER_CLAM_READONLY);
    return mer_unidict_open_stream(stream, flags, read_only, status);
}

// Gives the inner open a status it can write without checking. A null stream is how a failed open
// in the two path variants arrives here, and it becomes ERR_OPEN.
mer_unidict *mer_unidict_open_stream(std::FILE *stream, std::uint32_t flags, bool read_only,
                                     std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (stream == nullptr) {
        *status = ERR_OPEN;
        return nullptr;
    }
    return open_stream(stream, flags, read_only, status);
}

// Returns 0 when some step failed, but goes on through the remaining steps and deletes the handle
// either way, so the pointer must not be used again. Null counts as closed.
int mer_unidictclose(mer_unidict *u) {
    if (u == nullptr)
        return 1;
    int ok = 1;
    // A clam that is not on this unidict's file cannot be closed through it; it is left
    // alone and reported, and everything else is still closed and written back.
    for (int i = 0; i < u->clam_count; ++i) {
        mer_clam *clam = u->clams[i];
        if (clam == nullptr)
            continue;
        if (clam->holder != &u->holder) {
            ok = 0;
            continue;
        }
        if (!mer_clamclose(clam))
            ok = 0;
        u->clams[i] = nullptr;
    }
    if (u->utf8 != nullptr) {
        // open_utf8_clam passes MER_CLAM_OWNS_PHON with each open, so a clam without it is treated
        // as foreign: it is left open and the result is 0.
        if (u->utf8->holder != &u->holder || !(u->utf8->flags & MER_CLAM_OWNS_PHON))
            ok = 0;
        else if (!mer_clamclose(u->utf8))
            ok = 0;
        u->utf8 = nullptr;
    }
    // Comes after the clams, which share this cache, and before the close, because the flush still
    // needs the stream.
    if (!mer_cache_flush(u->cache, u->holder.stream))
        ok = 0;
    mer_fclose(u->holder.stream);
    if (!mer_cache_free(u->cache))
        ok = 0;
    delete u;
    return ok;
}

// Returns null on success and a text on failure. A null path asks for the UTF-8 clam, which needs
// no phonetic data.
const char *mer_unidict_clamopen(const char *phon_path, std::uint32_t flags, mer_unidict *unidict,
                                 std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (phon_path == nullptr)
        return unidict_clam8open(flags | MER_CLAM_UTF8, unidict, status);
    mer_phon *phon = mer_phon_alloc(phon_path, 0, status);
    if (phon == nullptr)
        return "mer_phon_alloc() failed";
    // Ownership of the phonetic data goes along with the flag, so nothing is freed here when the
    // open fails.
    return mer_unidict_clamopen_with_phon(phon, flags | MER_CLAM_OWNS_PHON, unidict, status);
}

const char *mer_u_unidict_clamopen(const std::uint16_t *phon_path, std::uint32_t flags,
                                   mer_unidict *unidict, std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (phon_path == nullptr)
        return unidict_clam8open(flags | MER_CLAM_UTF8, unidict, status);
    mer_phon *phon = mer_u_phon_alloc(phon_path, 0, status);
    if (phon == nullptr)
        return "mer_u_phon_alloc() failed";
    return mer_unidict_clamopen_with_phon(phon, flags | MER_CLAM_OWNS_PHON, unidict, status);
}

namespace {

// Why opening a clam of a unidict failed. The open calls report the reason as the text of
// kClamOpenTexts; inside, the opens follow the engine's convention (1 or 0 and a status).
enum ClamOpenFailure {
    // The values index kClamOpenTexts, so a new reason needs its text at the same position.
    kNoUnidictForPhon,
    kNoUnidictForUtf8,
    kUtf8EntryHasLanguage,
    kLanguageNotInUnidict,
    kClamOpenFailed,
    kLanguageNotAdded,
    kUtf8ClamMissing,
    kUtf8ClamOpenFailed,
    kUtf8ClamNotAdded,
};

const char *const kClamOpenTexts[] = {
    "No open unidict supplied to mer_unidict_clamopen_with_phon()",
    "No open unidict handed to unidict_clam8open()",
    "Internal error: ulr_data[4] != MER_UNKNOWN_LANG in unidict_clam8open()",
    "cannot find language in this unidict",
    "mer_multi_clamopen failed",
    "could not add language to dictionary",
    "unicode clam is not initialized in unidict",
    "clam8open() failed",
    "could not add unicode clam to dictionary",
};
// Checks the number of texts, not their order. The last reason has the value 8, hence nine texts;
// a reason added after it must take its place in this test.
static_assert(sizeof kClamOpenTexts / sizeof kClamOpenTexts[0] == kUtf8ClamNotAdded + 1,
              "one text per reason");

// Selects the UTF-8 clam, opening or creating it: 1, or 0 with *status and *failure set.
int open_utf8_clam(std::uint32_t flags, mer_unidict *u, std::uint32_t *status,
                   ClamOpenFailure *failure) {
    // MER_OK as the code means "leave *status alone", either because a deeper call has set it or
    // because only the text reports the fault. A null unidict thus yields a text with the status
    // still MER_OK, so callers should test the returned text.
    auto fail = [&](ClamOpenFailure why, std::uint32_t code) {
        if (code != MER_OK)
            *status = code;
        *failure = why;
        return 0;
    };
    if (u == nullptr)
        return fail(kNoUnidictForUtf8, MER_OK);
    if (u->directory[kUtf8Language] != 0)
        return fail(kUtf8EntryHasLanguage, MER_OK);
    std::uint32_t start = get32(u->directory + kUtf8Start);
    const bool present = start != 0;
    if (!present) {
        // A missing clam is made only on request and only in a writable file.
        if (!(flags & MER_CLAM_CREATE) || u->read_only)
            return fail(kUtf8ClamMissing, ERR_IO);
        // A new clam begins right after the last counted block: with 2 blocks in use it starts at
        // block 2.
        start = u->holder.blocks;
    }
    // A UTF-8 clam that is already open is only selected again.
    if (u->utf8 == nullptr) {
        if (start >= MER_CLAM_BLOCK_LIMIT)
            return fail(kUtf8ClamOpenFailed, ERR_IO);
        const std::uint32_t clam_flags =
            (clam_open_flags(u, flags, !present) | MER_CLAM_UTF8 | MER_CLAM_OWNS_PHON) &
            ~std::uint32_t(MER_CLAM_CALLER_FILE);
        mer_clam *clam =
            mer_multi_clamopen(nullptr, &u->holder, clam_flags, u->cache, nullptr, start, status);
        if (clam == nullptr)
            return fail(kUtf8ClamOpenFailed, MER_OK); // the clam's open set the status
        u->utf8 = clam;
        // The entry is stored only after the clam has opened, so a failed open leaves no start
        // block behind in the directory. If the write fails, the clam stays in u->utf8 and
        // mer_unidictclose still closes it.
        if (!present) {
            put32(u->directory + kUtf8Start, start);
            u->directory[kUtf8Language] = 0;
            if (!write_directory(u)) {
                select(u, MER_UNIDICT_UTF8);
                return fail(kUtf8ClamNotAdded, ERR_IO);
            }
        }
    }
    select(u, MER_UNIDICT_UTF8);
    return 1;
}

// Selects the clam of the phonetic data's language, opening or creating it: 1, or 0 with
// *status and *failure set. Phonetic data the flags give to the clam is freed on failure.
int open_language_clam(mer_phon *phon, std::uint32_t flags, mer_unidict *u, std::uint32_t *status,
                       ClamOpenFailure *failure) {
    if (phon == nullptr)
        return open_utf8_clam(flags, u, status, failure);
    const bool owns = (flags & MER_CLAM_OWNS_PHON) != 0;
    // `drop` says whether the phonetic data is still in this function's hands: true up to the
    // clam's open, false from then on. Even then it is freed only if the flags gave it away;
    // otherwise it remains the caller's.
    auto fail = [&](ClamOpenFailure why, std::uint32_t code, bool drop) {
        if (drop && owns)
            mer_phon_free(phon);
        if (code != MER_OK)
            *status = code;
        *failure = why;
        return 0;
    };
    if (u == nullptr)
        return fail(kNoUnidictForPhon, MER_OK, true);
    const std::uint8_t language = phon->language;
    int slot = -1;
    // Slots are filled from the front, so the first empty one ends the search. With languages 3
    // and 7 in slots 0 and 1, language 7 finds slot 1, while language 9 stops at the empty slot 2,
    // where it can be created.
    for (int k = 0; k < MER_UNIDICT_SLOTS; ++k) {
        const std::uint8_t *entry = u->directory + kSlotBase + kSlotSize * k;
        if (get32(entry) == 0 || entry[4] == language) {
            slot = k;
            break;
        }
    }
    // Reached only when all slots belong to other languages.
    if (slot < 0)
        return fail(kLanguageNotInUnidict, ERR_LANGUAGE, true);
    std::uint8_t *entry = u->directory + kSlotBase + kSlotSize * slot;
    std::uint32_t start = get32(entry);
    const bool present = start != 0;
    if (present) {
        // The language may be open already. That clam keeps the phonetic data it has, so the data
        // handed in is surplus and is freed if it was given away.
        for (int i = 0; i < u->clam_count; ++i)
            if (u->clams[i] != nullptr && u->clams[i]->language == language) {
                if (owns)
                    mer_phon_free(phon);
                select(u, i);
                return 1;
            }
    } else {
        if (!(flags & MER_CLAM_CREATE) || u->read_only)
            return fail(kLanguageNotInUnidict, ERR_IO, true);
        start = u->holder.blocks;
    }
    // Checked before the open, because the new clam needs a free place in u->clams.
    if (u->clam_count >= MER_UNIDICT_MAX_CLAMS || start >= MER_CLAM_BLOCK_LIMIT)
        return fail(kClamOpenFailed, ERR_IO, true);
    // The clam frees phonetic data it owns when its open fails, and sets the status.
    mer_clam *clam = mer_multi_clamopen(nullptr, &u->holder, clam_open_flags(u, flags, !present),
                                        u->cache, phon, start, status);
    if (clam == nullptr)
        return fail(kClamOpenFailed, MER_OK, false);
    // The clam is registered before the directory is written. Should that write fail, the clam and
    // its phonetic data still belong to the unidict and are released when it closes, which is why
    // the failure below drops nothing.
    const int index = u->clam_count++;
    u->clams[index] = clam;
    u->last_opened = index;
    select(u, index);
    if (!present) {
        put32(entry, start);
        entry[4] = language;
        if (!write_directory(u))
            return fail(kLanguageNotAdded, ERR_IO, false);
    }
    return 1;
}

} // namespace

const char *mer_unidict_clamopen_with_phon(mer_phon *phon, std::uint32_t flags, mer_unidict *u,
                                           std::uint32_t *status) {
    // The guard is built before any null check, so a null unidict has to yield a null cache here
    // instead of being dereferenced.
    const HandleLock guard(u, u ? u->cache : nullptr);
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    // Only a starting value: each failing path below sets its own reason.
    ClamOpenFailure failure = kClamOpenFailed;
    return open_language_clam(phon, flags, u, status, &failure) ? nullptr : kClamOpenTexts[failure];
}

const char *unidict_clam8open(std::uint32_t flags, mer_unidict *u, std::uint32_t *status) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    ClamOpenFailure failure = kClamOpenFailed;
    return open_utf8_clam(flags, u, status, &failure) ? nullptr : kClamOpenTexts[failure];
}

// Chooses among the clams already open and never opens one from the directory. Language 0 means
// the UTF-8 clam. When nothing matches, the earlier selection stays.
int mer_unidict_select(mer_unidict *u, std::uint32_t language) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (u == nullptr)
        return 0;
    if (language == 0) {
        if (u->utf8 == nullptr)
            return 0;
        select(u, MER_UNIDICT_UTF8);
        return 1;
    }
    for (int i = 0; i < u->clam_count; ++i)
        if (u->clams[i] != nullptr && u->clams[i]->language == language) {
            select(u, i);
            return 1;
        }
    return 0;
}

int mer_unidict_uclamselected(const mer_unidict *u) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    return u != nullptr && u->utf8 != nullptr && u->current == MER_UNIDICT_UTF8 ? 1 : 0;
}

int mer_unidict_has_current(const mer_unidict *u) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (u == nullptr)
        return 0;
    if (u->current == MER_UNIDICT_UTF8)
        return u->utf8 != nullptr ? 1 : 0;
    return u->current >= 0 && u->current < u->clam_count && u->clams[u->current] != nullptr;
}

int mer_unidict_current_language(const mer_unidict *u, std::uint32_t *language) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (language != nullptr)
        *language = u != nullptr ? u->current_language : 0;
    return mer_unidict_uclamselected(u);
}

// Reports the last mer_unidict_find: -1 for nothing found, 0 for the UTF-8 clam, otherwise the
// language of the clam that held the word.
int mer_unidict_found_language(const mer_unidict *u) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    return u != nullptr ? u->found_language : -1;
}

// Asks at most two clams. A language clam that is open but not selected is passed over: with
// language 7 selected, a word of language 3 is looked up in the UTF-8 clam alone.
int mer_unidict_find(mer_word *word, mer_unidict *u, std::uint32_t *value, std::uint32_t *variant,
                     std::uint32_t language) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (u == nullptr || word == nullptr)
        return 0;
    // Cleared first, so that after a miss mer_unidict_getentry cannot return the entry of an
    // earlier find.
    u->found_language = -1;
    mer_clam *clam = selected_language_clam(u);
    if (clam != nullptr && mer_lang_valid(language) && word->has_native &&
        clam->language == language) {
        if (mer_clam_find(word->native, clam, value, variant)) {
            u->found_language = static_cast<int>(language);
            return 1;
        }
    } else if (variant != nullptr) {
        // No clam of the word's language was asked, so no accent-tolerant match was made:
        // the caller's request must not come back as an answer.
        *variant = 0;
    }
    if (u->utf8 != nullptr && word->has_unicode && mer_word_utf8(word) == 2) {
        // The UTF-8 clam gets its own zero instead of the caller's variant request, and a hit
        // there reports variant 0.
        std::uint32_t no_variant = 0;
        if (mer_clam_find(word->utf8, u->utf8, value, &no_variant)) {
            if (variant != nullptr)
                *variant = 0;
            u->found_language = 0;
            return 1;
        }
    }
    return 0;
}

// Takes no handle lock and reads the filter and the atomic language instead. 0 means a find can be
// skipped; 1 only means that the clams have to be asked.
int mer_unidict_may_hold(const mer_unidict *u, mer_word *word, std::uint32_t language) {
    if (u == nullptr)
        return 0;
    const mer_word_filter &filter = u->filter;
    // A unidict that never held a word has found nothing in any clam.
    if (mer_filter_knows_empty(&filter))
        return 0;
    if (word == nullptr || !filter.complete.load(std::memory_order_acquire))
        return 1;
    // Only a find that asks the clam of the word's language leaves that clam without a found
    // entry; otherwise an entry found earlier stays, which the caller may read.
    if (!word->has_native || !mer_lang_valid(language) ||
        u->selected_language.load(std::memory_order_acquire) != language)
        return 1;
    // Signatures are made per clam: the 8-bit form under the word's language, the UTF-8 form under
    // 0, just as mer_unidict_add records them. A form that has no signature cannot be ruled out,
    // so it answers 1.
    std::uint64_t signature = 0;
    if (!mer_clam_signature(word->native, language, &signature) ||
        mer_filter_may_hold(&filter, signature))
        return 1;
    if (word->has_unicode && mer_word_utf8(word) == 2 &&
        (!mer_clam_signature(word->utf8, 0, &signature) || mer_filter_may_hold(&filter, signature)))
        return 1;
    return 0;
}

// Turns the entry of the last successful find into a word. The text is read into a local buffer
// first, so a failed read leaves *word as it was.
int mer_unidict_getentry(mer_unidict *u, mer_word *word) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (u == nullptr || word == nullptr || u->found_language < 0)
        return 0;
    if (u->found_language == 0) {
        char text[MER_WORD_UTF8];
        if (u->utf8 == nullptr || mer_clam_getentry(u->utf8, text, sizeof text) != 1)
            return 0;
        mer_word_clear(word);
        std::memcpy(word->utf8, text, sizeof text); // the entry's text ends within it
        utf8_to_units(word->unicode, MER_WORD_UNICODE, word->utf8);
        word->has_utf8 = 1;
        word->has_unicode = 1;
        return 1;
    }
    // The clam is looked up by the language that was found, not by the selection, so selecting
    // another clam after the find does not change which one is read.
    for (int i = 0; i < u->clam_count; ++i) {
        mer_clam *clam = u->clams[i];
        if (clam == nullptr || clam->language != static_cast<std::uint32_t>(u->found_language))
            continue;
        char text[MER_WORD_NATIVE];
        if (mer_clam_getentry(clam, text, sizeof text) != 1)
            return 0;
        mer_word_clear(word);
        std::memcpy(word->native, text, sizeof text);
        word->has_native = 1;
        // A conversion that fails or is cut short leaves only the 8-bit form: the Unicode text is
        // emptied rather than kept in part, and the call still succeeds.
        int cut = 0;
        if (mer_cp_to_u(word->unicode, word->native, MER_WORD_UNICODE, &cut, clam->language) == 0 &&
            !cut)
            word->has_unicode = 1;
        else
            word->unicode[0] = 0;
        return 1;
    }
    return 0;
}

void mer_unidict_rewind(mer_unidict *u) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    mer_clam_rewind(selected_clam(u));
}

// Steps through the selected clam. The output is emptied before any check, so a return of 0 leaves
// an empty string whenever there is room for one.
int mer_unidict_next(mer_unidict *u, std::uint16_t *out, std::size_t capacity) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (out != nullptr && capacity > 0)
        out[0] = 0;
    mer_clam *clam = selected_clam(u);
    if (clam == nullptr || out == nullptr || capacity == 0)
        return 0;
    // Whole entries: a word of the UTF-8 clam has up to 127 bytes, a pair of a language clam
    // up to 127 as well.
    char text[MER_CLAM_UTF8_WORD_MAX + 1];
    if (!mer_clam_next(text, sizeof text, clam))
        return 0;
    // `clam` is not null at this point, so the two are equal only when the UTF-8 clam is the one
    // being read.
    if (clam == u->utf8) {
        utf8_to_units(out, capacity, text);
    } else {
        int cut = 0;
        mer_cp_to_u(out, text, capacity, &cut, clam->language);
    }
    return 1;
}

int mer_unidict_add(mer_unidict *u, mer_word *word) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    const int added = change_selected(u, word, mer_clam_add);
    if (added) {
        // The signature under which a find looks for the word in the clam that took it; a
        // pair is never found by a find of a word, and a word without one leaves the filter
        // unable to answer.
        const bool utf8 = u->utf8 != nullptr && u->current == MER_UNIDICT_UTF8;
        const char *text = utf8 ? word->utf8 : word->native;
        // Not null here: the add succeeded, so change_selected found this same clam under the same
        // lock.
        const mer_clam *clam = utf8 ? u->utf8 : selected_language_clam(u);
        std::uint64_t signature = 0;
        if (mer_clam_signature(text, utf8 ? 0 : clam->language, &signature))
            mer_filter_add(&u->filter, signature);
        else if (mer_clam_word_kind(text) != 3)
            u->filter.complete.store(0, std::memory_order_release);
    }
    return added;
}

// The filter is not touched. The word's signature stays in it, so mer_unidict_may_hold can still
// answer 1 for a deleted word, which costs a find but gives no wrong result.
int mer_unidict_delete(mer_unidict *u, mer_word *word) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    return change_selected(u, word, mer_clam_delete);
}

int mer_unidict_visit(mer_unidict *u, const mer_word *word, mer_score_fn callback, void *context) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    mer_clam *clam = selected_language_clam(u);
    if (clam == nullptr || word == nullptr || !word->has_native)
        return 0;
    return mer_clam_visit(word->native, 0, clam, callback, context);
}

namespace {

// Carries the caller's callback and context through the clam's untyped context pointer. It lives
// on the stack of mer_unidict_visit_word for the length of one visit.
struct WordVisit {
    mer_word_score_fn callback;
    void *context;
    std::uint32_t language;
};

void word_visit_callback(const std::uint8_t *text, std::uint32_t value, std::uint32_t score,
                         void *context, std::uint32_t *threshold) {
    WordVisit *visit = static_cast<WordVisit *>(context);
    // The candidate exists only during the callback, so a callback that wants to keep the word has
    // to copy it.
    mer_word candidate;
    mer_word_set(reinterpret_cast<const char *>(text), &candidate, visit->language);
    visit->callback(&candidate, value, score, visit->context, threshold);
}

} // namespace

// Returns the number of candidates offered, with pairs counted on top of the measured words. Five
// measured words plus a matching pair in each of the two clams give 7, even if both pairs offer
// the same correction.
int mer_unidict_visit_word(mer_unidict *u, mer_word *word, std::uint32_t kind,
                           mer_word_score_fn callback, void *context) {
    const HandleLock guard(u, u ? u->cache : nullptr);
    if (u == nullptr || word == nullptr || callback == nullptr)
        return 0;
    int visited = 0;
    // Starts at 0 and is shared by the two pair offers below: what the callback stores in it at
    // the first is what it sees at the second. The measured words get the threshold of the clam's
    // own visit.
    std::uint32_t threshold = 0;
    mer_clam *clam = selected_language_clam(u);
    if (clam != nullptr && word->has_native) {
        // The kind is the form of the corrected word, whose bit 16 (kept as written) is no
        // request for whole pairs: the words are measured, and a pair whose misspelling is the
        // word offers its correction alone, in the correction's own case.
        WordVisit visit{callback, context, clam->language};
        visited += mer_clam_visit(word->native, kind & ~MER_CLAM_VISIT_PAIRS, clam,
                                  word_visit_callback, &visit);
        char correction[MER_CLAM_UTF8_WORD_MAX + 1];
        std::uint32_t value = 0;
        if (mer_clam_find_pair(word->native, clam, correction, sizeof correction, &value)) {
            mer_word candidate;
            mer_word_set(correction, &candidate, clam->language);
            callback(&candidate, value, kPairScore, context, &threshold);
            ++visited;
        }
    }
    // The UTF-8 clam does not depend on the selection and contributes pairs only; its words are
    // not measured as candidates.
    if (word->has_unicode && u->utf8 != nullptr && mer_word_utf8(word) == 2) {
        // A pair of the UTF-8 clam whose misspelling is the word offers its correction.
        char correction[MER_CLAM_UTF8_WORD_MAX + 1];
        if (mer_clam_find_pair(word->utf8, u->utf8, correction, sizeof correction)) {
            mer_word candidate;
            mer_word_clear(&candidate);
            utf8_to_units(candidate.unicode, MER_WORD_UNICODE, correction);
            candidate.has_unicode = 1;
            // No value is requested from this clam's pair lookup, so the correction is passed on
            // with a fixed value of 1.
            callback(&candidate, 1, kPairScore, context, &threshold);
            ++visited;
        }
    }
    return visited;
}

} // namespace quorlex
