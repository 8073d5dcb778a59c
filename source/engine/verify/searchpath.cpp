// The search path: an ordered list of dictionary handles with the operations that
// verification and correction use on each, chosen by the handle's kind.
#include <cstring>

#include "engine/base/memory.h"
#include "engine/base/word_cache.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/rules/compound.h"
#include "engine/rules/lexicon_compound.h"
#include "engine/text/wordform.h"
#include "engine/verify/verify.h"
#include "engine/wordlists/clam.h"
#include "engine/wordlists/tri.h"
#include "engine/wordlists/unidict.h"

namespace quorlex {

namespace {

// A word cache gives no stored form, so value stays 0. The variant is an in/out argument: the
// lookup passes 1 to allow a retry and reads a 1 left there as a variant match, so it must be
// cleared even though the cache never uses it.
int wordcache_find(const char *word, void *handle, std::uint32_t *value, std::uint32_t *variant) {
    if (value)
        *value = 0;
    if (variant)
        *variant = 0;
    return mer_wordcache_find(word, static_cast<mer_wordcache *>(handle)) ? 1 : 0;
}

// The word is ignored: the answer holds for the whole list, so a cache that may hold something is
// searched for each word.
int wordcache_may_find(const char *, void *handle) {
    return mer_wordcache_may_hold(static_cast<const mer_wordcache *>(handle));
}

int lex_find(const char *word, void *handle, std::uint32_t *value, std::uint32_t *variant) {
    return mer_lex_find(reinterpret_cast<const std::uint8_t *>(word), handle, value, variant);
}

void lex_visit(const char *word, std::uint32_t kind, void *handle, mer_score_fn callback,
               void *context) {
    mer_lex_visit(reinterpret_cast<const std::uint8_t *>(word), kind, handle, callback, context);
}

int clam_find(const char *word, void *handle, std::uint32_t *value, std::uint32_t *variant) {
    return mer_clam_find(word, static_cast<mer_clam *>(handle), value, variant);
}

void clam_visit(const char *word, std::uint32_t kind, void *handle, mer_score_fn callback,
                void *context) {
    mer_clam_visit(word, kind, static_cast<mer_clam *>(handle), callback, context);
}

int tri_find(const char *word, void *handle, std::uint32_t *value, std::uint32_t *variant) {
    return mer_hsp_find(word, static_cast<mer_hsp *>(handle), value, variant);
}

// The compound lookup of a TRI lexicon: the decomposition over the trie's whole-word find.
std::uint32_t tri_part_find(const char *text, void *context) {
    // Stays 0 if the find succeeds without giving a number, the case the last line handles.
    std::uint32_t number = 0;
    const auto *t = reinterpret_cast<const std::uint8_t *>(text);
    if (!mer_hsp_find_exact(t, std::strlen(text), static_cast<mer_hsp *>(context), &number))
        return 0;
    // The caller takes 0 as not found, so a word found with number 0 is reported as 1. Other
    // numbers pass through: 7 stays 7.
    return number ? number : 1;
}

// Normalizes the word, then lets the compound check split it, asking tri_part_find for the parts.
// The value is cleared first, so each early refusal leaves 0 there.
int tri_compound(const std::uint8_t *word, void *handle, std::uint32_t *value, std::uint8_t *marks,
                 std::uint32_t room) {
    if (value)
        *value = 0;
    auto *hsp = static_cast<mer_hsp *>(handle);
    if (!hsp || !word)
        return 0;
    char normal[MER_WORD_NATIVE];
    // A form that cannot be made is refused, and so is one containing the pair separator: that is
    // a word kept as written, which comes in two parts and is not one string to split.
    if (!mer_word_normalize(reinterpret_cast<const char *>(word), normal, sizeof normal,
                            hsp->language) ||
        std::strchr(normal, MER_PAIR_SEPARATOR))
        return 0;
    mer_compound_ctx ctx;
    // The context lives on this call's stack, so calls share no split state. The lexicon goes in
    // as the find's context, which tri_part_find casts back to mer_hsp.
    if (!mer_compound_init_find(&ctx, std::int32_t(hsp->language), hsp, tri_part_find, nullptr))
        return 0;
    return mer_compound_check(normal, &ctx, value, marks, room);
}

void tri_visit(const char *word, std::uint32_t kind, void *handle, mer_score_fn callback,
               void *context) {
    mer_hsp_visit(word, kind, static_cast<mer_hsp *>(handle), callback, context);
}

int unidict_find(mer_word *word, void *handle, std::uint32_t *value, std::uint32_t *variant,
                 std::uint32_t language) {
    auto *u = static_cast<mer_unidict *>(handle);
    // Only the selected clam of the word's language has an accent-tolerant retry, and the
    // unidict hands the variant back untouched when it does not ask that clam: it must not
    // come back as a variant match.
    const std::uint32_t selected = u->selected_language.load(std::memory_order_acquire);
    // For example, with variant 1 on entry, a French lookup while the German clam is selected
    // would otherwise return with the 1 still set, and the lookup would add MER_RESULT_VARIANT.
    if (variant && (selected != language || !word->has_native))
        *variant = 0;
    return mer_unidict_find(word, u, value, variant, language);
}

int unidict_may_find(mer_word *word, void *handle, std::uint32_t language) {
    return mer_unidict_may_hold(static_cast<const mer_unidict *>(handle), word, language);
}

// The visit signature carries no language, so the word is converted under the clam selected at
// this moment. A word that does not convert completely yields no candidates.
void unidict_visit(const char *word, std::uint32_t, void *handle, mer_score_fn callback,
                   void *context) {
    auto *u = static_cast<mer_unidict *>(handle);
    std::uint32_t language = 0;
    mer_unidict_current_language(u, &language);
    mer_word w;
    if (mer_word_set(word, &w, language) == MER_WORD_COMPLETE)
        mer_unidict_visit(u, &w, callback, context);
}

void unidict_visit_word(void *handle, mer_word *word, std::uint32_t kind,
                        mer_word_score_fn callback, void *context) {
    mer_unidict_visit_word(static_cast<mer_unidict *>(handle), word, kind, callback, context);
}

// Expects kind and language to be set and the operation pointers to be null. It sets just those
// the kind supports, and callers test for null before each call.
void install(mer_searchpath_item &item) {
    switch (item.kind) {
    case MER_KIND_WORDCACHE:
        item.find = wordcache_find;
        item.may_find = wordcache_may_find;
        break;
    case MER_KIND_CORE_LEXICON:
        item.find = mer_clx_find;
        item.near_visit = mer_clx_visit;
        break;
    case MER_KIND_MAIN_LEXICON:
        item.find = lex_find;
        // Decided once, when the item is added; without a compound pointer the compound pass skips
        // the item whatever its flags say.
        if (mer_compound_supported(item.language))
            item.compound = mer_lex_compound;
        item.candidate_visit = lex_visit;
        break;
    case MER_KIND_CLAM:
        item.find = clam_find;
        item.candidate_visit = clam_visit;
        break;
    case MER_KIND_TRI:
        item.find = tri_find;
        if (mer_compound_supported(item.language))
            item.compound = tri_compound;
        item.candidate_visit = tri_visit;
        break;
    // With find left null, verification takes its record branch and hands over the whole word
    // record instead of the 8-bit text.
    case MER_KIND_UNIDICT:
        item.record_find = unidict_find;
        item.may_find_record = unidict_may_find;
        item.candidate_visit = unidict_visit;
        item.record_visit = unidict_visit_word;
        break;
    default: // an item without operations, passed over by every lookup
        break;
    }
}

} // namespace

mer_searchpath *mer_searchpath_create(std::uint64_t count) {
    // Bounds the count before it is multiplied by the item size below.
    if (count > (std::uint64_t(1) << 32))
        return nullptr;
    auto *path = static_cast<mer_searchpath *>(mer_alloc(sizeof(mer_searchpath)));
    if (!path)
        return nullptr;
    path->items = static_cast<mer_searchpath_item *>(
        mer_alloc(std::size_t(count) * sizeof(mer_searchpath_item)));
    if (!path->items) {
        mer_free(path);
        return nullptr;
    }
    path->capacity = count;
    path->end = path->items;
    path->cursor = path->items;
    return path;
}

// Appends in call order, which is the order verification asks the items. The array never grows, so
// item pointers such as a context's matched stay valid until the path is freed. A handle added
// twice gives two items.
int mer_searchpath_add(void *handle, std::uint32_t rank, std::uint32_t flags,
                       mer_searchpath *path) {
    if (!path || !handle)
        return 0;
    // With capacity 2, the third add is refused and the path is unchanged.
    if (std::uint64_t(path->end - path->items) >= path->capacity)
        return 0;
    mer_searchpath_item &item = *path->end;
    item = mer_searchpath_item{};
    const auto *head = static_cast<const std::uint8_t *>(handle);
    item.handle = handle;
    // Every handle must therefore start with its kind byte and then its language byte, whatever
    // its type.
    item.kind = head[0];
    item.language = head[1];
    item.rank = rank;
    item.flags = flags;
    if (item.kind == MER_KIND_UNIDICT) {
        std::uint32_t language = 0;
        mer_unidict_current_language(static_cast<mer_unidict *>(handle), &language);
        item.language = language;
    }
    ++path->end;
    install(item);
    return 1;
}

// Frees the array and the path but not the dictionaries, whose owners close them. Contexts still
// pointing to this path or to a matched item must not be used for lookups afterwards.
void mer_searchpath_free(mer_searchpath *path) {
    if (!path)
        return;
    mer_free(path->items);
    mer_free(path);
}

void mer_searchpath_rewind(mer_searchpath *path) {
    if (path)
        path->cursor = path->items;
}

// Once the end is reached, further calls keep returning null until a rewind.
mer_searchpath_item *mer_searchpath_next(mer_searchpath *path) {
    if (!path)
        return nullptr;
    mer_searchpath_walk walk = {path->cursor, path->end};
    mer_searchpath_item *item = mer_searchpath_walk_next(&walk);
    path->cursor = walk.next;
    return item;
}

// A null path sets both pointers to null, so the first step already finds next not below end.
void mer_searchpath_walk_start(const mer_searchpath *path, mer_searchpath_walk *walk) {
    walk->next = path ? path->items : nullptr;
    walk->end = path ? path->end : nullptr;
}

// The end was copied at the start, so items added during a walk are not seen by it.
mer_searchpath_item *mer_searchpath_walk_next(mer_searchpath_walk *walk) {
    if (walk->next >= walk->end)
        return nullptr;
    mer_searchpath_item *item = walk->next++;
    // Another clam may have been selected since the item was added, so the language is read again
    // on each pass.
    if (item->kind == MER_KIND_UNIDICT) {
        std::uint32_t language = 0;
        mer_unidict_current_language(static_cast<mer_unidict *>(item->handle), &language);
        item->language = language;
    }
    return item;
}

// Counts items added, not room: capacity 8 with three adds gives 3.
std::size_t mer_searchpath_count(const mer_searchpath *path) {
    return path ? std::size_t(path->end - path->items) : 0;
}

} // namespace quorlex
