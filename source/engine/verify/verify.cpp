// Word verification over a search path: the lookup of the items in order with the form check,
// the accent-tolerant and capitals retries, compounds, numbers, the trailing full stop and the
// language's analysis, and the case-insensitive verification.
#include <algorithm>
#include <cstring>

#include "engine/base/handle_lock.h"
#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/lexicon/lexicon.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/numbers.h"
#include "engine/text/wordform.h"
#include "engine/verify/lang_funcs.h"
#include "engine/verify/verify.h"
#include "engine/wordlists/clam.h"
#include "engine/wordlists/unidict.h"

namespace quorlex {

namespace {

constexpr std::size_t kRunCompare = 128;
// Room of a normal form: a word kept as written comes in two parts.
constexpr std::size_t kNormalRoom = 2 * MER_WORD_NATIVE + 2;

void record_value(mer_verify_ctx *ctx, std::uint32_t value) {
    if (value != 0 || ctx->stored_form == 0)
        ctx->stored_form = value;
}

void record_match(mer_verify_ctx *ctx, mer_searchpath_item *item) {
    ctx->matched = item;
    ctx->excluded = (item->flags & MER_ITEM_EXCLUDE) ? 1 : 0;
}

// Records an item's answer; true when it ends the walk of the path: the item accepted the word,
// or, under flag 2, it holds the word in another form.
bool item_answer(mer_verify_ctx *ctx, mer_searchpath_item *item, int accepted,
                 std::uint32_t value) {
    record_value(ctx, value);
    if (accepted) {
        record_match(ctx, item);
        return true;
    }
    if ((ctx->flags & MER_VERIFY_ANY_FORM) && value != 0) {
        ctx->result |= MER_RESULT_FORM;
        record_match(ctx, item);
        return true;
    }
    return false;
}

void clear_results(mer_verify_ctx *ctx) {
    ctx->detail = 0;
    ctx->matched = nullptr;
    ctx->result = 0;
    ctx->stored_form = 0;
    ctx->excluded = 0;
    std::memset(ctx->marks, 0, sizeof ctx->marks);
}

// Lower-cased copy of at most kRunCompare bytes.
void lower_bounded(char *out, const char *text, std::size_t length, std::uint32_t language) {
    const std::uint8_t *lower = mer_cp_lowertab(language);
    std::size_t n = 0;
    for (; n < length && n < kRunCompare && text[n]; ++n) {
        const auto c = static_cast<std::uint8_t>(text[n]);
        out[n] = static_cast<char>(lower ? lower[c] : c);
    }
    out[n] = 0;
}

// The text after the literal-run byte of a key (up to a byte of 255 or the key's end).
bool run_text(const std::uint8_t *key, std::size_t length, char *out, std::size_t room) {
    std::size_t i = 2; // the group bytes come first
    while (i < length && key[i] != MER_KEY_RUN)
        ++i;
    if (i >= length)
        return false;
    ++i;
    std::size_t n = 0;
    while (i < length && key[i] != 255 && key[i] != 0 && n + 1 < room)
        out[n++] = static_cast<char>(key[i++]);
    out[n] = 0;
    return true;
}

// For a main lexicon or a clam whose last lookup stopped at an entry with a literal run: 1
// when the part and the run's text are equal once both are lower-cased.
int literal_run_match(const mer_searchpath_item *item, const char *part, std::uint32_t language) {
    char run[MER_LEX_KEY_MAX + 2];
    bool have = false;
    if (item->kind == MER_KIND_MAIN_LEXICON) {
        const mer_lex_cursor *cur = mer_lex_last_find(static_cast<const mer_lex *>(item->handle));
        if (cur && cur->has_entry && mer_lex_has_run(cur))
            have = run_text(cur->key, std::min<std::size_t>(cur->key_len, MER_LEX_KEY_MAX + 1), run,
                            sizeof run);
    } else if (item->kind == MER_KIND_CLAM) {
        const auto *clam = static_cast<const mer_clam *>(item->handle);
        const HandleLock guard(clam); // where its last lookup stopped, not moved meanwhile
        if (clam->has_current)
            have = run_text(clam->current_key,
                            std::min<std::size_t>(clam->current_len, MER_CLAM_KEY_MAX), run,
                            sizeof run);
    }
    if (!have)
        return 0;
    char a[kRunCompare + 1], b[kRunCompare + 1];
    lower_bounded(a, part, std::strlen(part), language);
    lower_bounded(b, run, std::strlen(run), language);
    return a[0] != 0 && std::strcmp(a, b) == 0;
}

// For a unidict, the same comparison with the last entry of its clam of the language, whichever
// clam is selected.
int unidict_run_match(const mer_searchpath_item *item, const char *part, std::uint32_t language) {
    const auto *u = static_cast<const mer_unidict *>(item->handle);
    if (!mer_lang_valid(language))
        return 0;
    const HandleLock guard(u);
    for (int i = 0; i < u->clam_count && i < MER_UNIDICT_MAX_CLAMS; ++i) {
        const mer_clam *clam = u->clams[i];
        if (clam && clam->language == language && clam->has_current) {
            mer_searchpath_item as_clam = *item;
            as_clam.kind = MER_KIND_CLAM;
            as_clam.handle = const_cast<mer_clam *>(clam);
            return literal_run_match(&as_clam, part, language);
        }
    }
    return 0;
}

// The capitals retry form of a part: its first letter (upper case) and the run of letters after
// it, all upper case or all lower case and reaching the end, lower-cased; only for a part whose
// form is kept as written. False when the part has none.
bool capitals_retry(const char *part, std::uint32_t language, char *out) {
    const std::uint8_t *cls = mer_cp_classtab(language);
    const std::uint8_t *lower = mer_cp_lowertab(language);
    const auto first = static_cast<std::uint8_t>(part[0]);
    if (!cls || !lower || !(cls[first] & MER_CL_UPPER))
        return false;
    out[0] = static_cast<char>(lower[first]);
    std::uint8_t run_case = 0;
    std::size_t n = 1;
    for (; part[n]; ++n) {
        const auto c = static_cast<std::uint8_t>(part[n]);
        const std::uint8_t kind = cls[c] & (MER_CL_UPPER | MER_CL_LOWER);
        if (n + 1 >= MER_WORD_NATIVE || !(cls[c] & MER_CL_LETTER))
            return false;
        if (kind) {
            if (run_case && kind != run_case)
                return false;
            run_case = kind;
        }
        out[n] = static_cast<char>(lower[c]);
    }
    out[n] = 0;
    // The costlier test last: most parts have no retry form by their letters alone.
    char normal[kNormalRoom];
    return (mer_word_normalize(part, normal, sizeof normal, language) & MER_FORM_ASIS) != 0;
}

// The case-insensitive comparison of a written form with a stored one: the form check with the
// case of both set aside (taken as capitals, which accept every case), so that only the full
// stops decide. A word written with a final full stop takes the word stored without one ("dog."
// at the end of a sentence, "Mr." for "Mr") or with one ("etc."); a word written without full
// stops takes one stored with a full stop after every letter ("USA" for "U.S.A."), but not one
// stored with a final full stop only ("etc" for "etc."), as the form check does with case.
bool stops_agree(std::uint32_t written, std::uint32_t stored) {
    const auto caseless = [](std::uint32_t form) {
        return (form & (MER_FORM_STOP | MER_FORM_EVERY_STOP)) | MER_FORM_UPPER;
    };
    return mer_form_check(caseless(written), caseless(stored)) != 0;
}

// The last byte is the word's only full stop.
bool single_trailing_stop(const char *word, std::size_t n) {
    const char *dot = std::strchr(word, '.');
    return dot && n > 0 && std::size_t(dot - word) == n - 1;
}

} // namespace

int mer_searchpath_lookup(mer_verify_ctx *ctx, const char *part) {
    mer_searchpath *path = ctx->path;
    if (!path)
        return 0;
    // The capitals retry form depends on the part alone: made for the first item that needs it.
    char retry[MER_WORD_NATIVE];
    int has_retry = -1; // not made yet
    auto retry_form = [&]() -> const char * {
        if (has_retry < 0)
            has_retry = capitals_retry(part, ctx->language, retry) ? 1 : 0;
        return has_retry ? retry : nullptr;
    };
    // The items in order. The walk leaves the unidicts' languages as they stand: a lookup asks a
    // unidict for the context's language, whichever clam it has selected.
    for (mer_searchpath_item *item = path->items; item < path->end; ++item) {
        if (!(item->flags & (MER_ITEM_VERIFY | MER_ITEM_VERIFY_VARIANT)))
            continue;
        if (!item->find && !item->record_find)
            continue;
        // A word list that holds no word gives no answer and leaves nothing found.
        if ((item->may_find && !item->may_find(nullptr, item->handle)) ||
            (item->may_find_record && !item->may_find_record(nullptr, item->handle, ctx->language)))
            continue;
        std::uint32_t variant =
            ((ctx->flags & MER_VERIFY_VARIANTS) && (item->flags & MER_ITEM_VERIFY_VARIANT)) ? 1 : 0;
        std::uint32_t value = 0;
        int r = 0;
        if (item->find && ctx->word.has_native) {
            const auto may_find = [&](const char *text) {
                return !item->may_find || item->may_find(text, item->handle);
            };
            if (may_find(part)) {
                r = item->find(part, item->handle, &value, &variant);
                if (!r && (ctx->flags & MER_VERIFY_NOCASE) &&
                    (item->kind == MER_KIND_MAIN_LEXICON || item->kind == MER_KIND_CLAM))
                    r = literal_run_match(item, part, ctx->language);
            } else {
                variant = 0; // as the find that fails leaves it
            }
            const char *capitals = r ? nullptr : retry_form();
            if (capitals && may_find(capitals)) {
                std::uint32_t v2 = 0, var2 = 0;
                r = item->find(capitals, item->handle, &v2, &var2);
                if (v2 != 0)
                    value = v2;
            }
        } else if (item->record_find && ctx->word.has_unicode) {
            const auto may_find = [&](mer_word *word) {
                return !item->may_find_record ||
                       item->may_find_record(word, item->handle, ctx->language);
            };
            if (may_find(&ctx->word)) {
                r = item->record_find(&ctx->word, item->handle, &value, &variant, ctx->language);
                if (!r && (ctx->flags & MER_VERIFY_NOCASE) && item->kind == MER_KIND_UNIDICT)
                    r = unidict_run_match(item, part, ctx->language);
            } else {
                variant = 0; // as the find that fails leaves it
            }
            const char *capitals = r || !ctx->word.has_native ? nullptr : retry_form();
            if (capitals) {
                mer_word fresh;
                if (mer_word_set(capitals, &fresh, ctx->language) == MER_WORD_COMPLETE &&
                    may_find(&fresh)) {
                    std::uint32_t v2 = 0, var2 = 0;
                    r = item->record_find(&fresh, item->handle, &v2, &var2, ctx->language);
                    if (v2 != 0)
                        value = v2;
                }
            }
        }
        if (variant == 1)
            ctx->result |= MER_RESULT_VARIANT;
        if (item_answer(ctx, item, r, value))
            return 1;
    }
    return 0;
}

int mer_verify_at(mer_verify_ctx *ctx, std::uint32_t offset) {
    if (offset >= MER_VERIFY_MARKS)
        return 0;
    char *part = ctx->word.native + offset;
    const std::size_t length = std::strlen(part);
    std::size_t clear = MER_VERIFY_MARKS - offset;
    if (length < clear)
        clear = length;
    std::memset(ctx->marks + offset, 0, clear);
    if (mer_searchpath_lookup(ctx, part)) {
        ctx->marks[offset] = MER_VMARK_FOUND;
        return 1;
    }
    if ((ctx->flags & MER_VERIFY_COMPOUNDS) && ctx->path) {
        mer_searchpath_walk walk;
        mer_searchpath_walk_start(ctx->path, &walk);
        while (mer_searchpath_item *item = mer_searchpath_walk_next(&walk)) {
            if (!(item->flags & MER_ITEM_COMPOUND) || !item->compound)
                continue;
            ctx->result |= MER_RESULT_COMPOUND;
            std::uint32_t value = 0;
            const int r =
                item->compound(reinterpret_cast<const std::uint8_t *>(part), item->handle, &value,
                               ctx->marks + offset, std::uint32_t(MER_VERIFY_MARKS - offset));
            if (item_answer(ctx, item, r, value))
                return 1;
        }
    }
    ctx->marks[offset] = MER_VMARK_NOT_FOUND;
    return 0;
}

int mer_verify_base(mer_verify_ctx *ctx) {
    clear_results(ctx);
    char *word = ctx->word.native;
    const std::size_t n = std::strlen(word);
    const bool stop = single_trailing_stop(word, n);
    if (stop) {
        word[n - 1] = 0;
        if (mer_verify_at(ctx, 0)) {
            ctx->detail = ((ctx->result & MER_RESULT_FORM) &&
                           (ctx->stored_form & (MER_FORM_STOP | MER_FORM_EVERY_STOP)))
                              ? 1
                              : 0;
            word[n - 1] = '.';
            // The dictionary may hold the word with its full stop (an abbreviation).
            mer_verify_ctx copy = *ctx;
            copy.flags &= ~MER_VERIFY_COMPOUNDS;
            copy.result = 0;
            if (mer_verify_at(&copy, 0)) {
                ctx->result &= ~MER_RESULT_COMPOUND;
                ctx->detail = (copy.stored_form & (MER_FORM_STOP | MER_FORM_EVERY_STOP)) ? 1 : 0;
                ctx->stored_form = copy.stored_form;
            }
            return 1;
        }
    } else if (mer_verify_at(ctx, 0)) {
        return 1;
    }
    if (ctx->flags & MER_VERIFY_NUMBERS) {
        // An ordinal is written with its full stop ("3." in German), so the number check sees
        // the word both without and with it.
        bool number = mer_number_check(ctx->language, word) != 0;
        bool with_stop = false;
        if (!number && stop) {
            word[n - 1] = '.';
            with_stop = number = mer_number_check(ctx->language, word) != 0;
            word[n - 1] = 0;
        }
        if (number) {
            ctx->result = MER_RESULT_NUMBER;
            if (with_stop)
                ctx->detail = 1;
            if (stop)
                word[n - 1] = '.';
            return 1;
        }
    }
    if ((ctx->flags & MER_VERIFY_ANALYSIS1) && ctx->analysis1 && ctx->analysis1(ctx)) {
        if (stop)
            word[n - 1] = '.';
        return 1;
    }
    if ((ctx->flags & MER_VERIFY_ANALYSIS2) && ctx->analysis2 && ctx->analysis2(ctx)) {
        if (stop)
            word[n - 1] = '.';
        return 1;
    }
    if (!stop)
        return 0;
    word[n - 1] = '.';
    const std::uint32_t saved = ctx->flags;
    ctx->flags &= ~MER_VERIFY_COMPOUNDS;
    const int r = mer_verify_at(ctx, 0);
    ctx->flags = saved;
    if (r) {
        ctx->result &= ~MER_RESULT_COMPOUND;
        ctx->detail = 1;
        return 1;
    }
    return 0;
}

void mer_verify_init(mer_searchpath *path, std::uint32_t flags, std::uint32_t language,
                     mer_verify_ctx *ctx) {
    if (!ctx)
        return;
    ctx->path = path;
    ctx->flags = flags;
    ctx->language = language;
    ctx->analysis1 = nullptr;
    ctx->analysis2 = nullptr;
    ctx->verify = nullptr;
    mer_lang_funcs_select(language, &ctx->analysis1, &ctx->analysis2, &ctx->verify);
    if (!ctx->verify)
        ctx->verify = mer_verify_base;
}

int mer_verify_word(mer_verify_ctx *ctx, std::uint32_t *detail) {
    if (!ctx || !ctx->verify)
        return 0;
    mer_word &w = ctx->word;
    if (w.has_native) {
        const std::size_t n = strnlen(w.native, MER_WORD_NATIVE);
        if (n == 0 || n >= MER_WORD_NATIVE)
            return 0;
    } else if (w.has_unicode) {
        if (w.unicode[0] == 0)
            return 0;
    } else {
        return 0;
    }
    if (!(ctx->flags & MER_VERIFY_NOCASE)) {
        int r = ctx->verify(ctx);
        if (r && (ctx->result & MER_RESULT_COMPOUND) && ctx->marks[0] != 0) {
            // An accepted compound must have been split somewhere.
            const std::size_t n = std::strlen(w.native);
            bool split = false;
            for (std::size_t i = 1; i < n && i < MER_VERIFY_MARKS; ++i)
                split = split || ctx->marks[i] != 0;
            if (n < 2 || !split)
                r = 0;
        }
        if (detail)
            *detail = ctx->detail;
        return r;
    }
    // Case-insensitive: verify the lower-cased word, then compare the full-stop part.
    mer_verify_ctx copy = *ctx;
    char written[MER_WORD_NATIVE];
    std::strcpy(written, w.native);
    mer_lower_copy(w.native, w.native, ctx->language);
    const std::uint32_t caller = ctx->flags;
    ctx->flags |= MER_VERIFY_ANY_FORM;
    int r = ctx->verify(ctx);
    ctx->flags = caller;
    if (!(caller & MER_VERIFY_ANY_FORM))
        ctx->result &= ~MER_RESULT_FORM;
    if (r) {
        if (!(caller & MER_VERIFY_ANY_FORM) && (ctx->stored_form & MER_FORM_CAPITAL)) {
            r = 0;
            ctx->stored_form &= ~MER_FORM_CAPITAL;
        }
        if (r) {
            char normal[kNormalRoom];
            const std::uint32_t form =
                mer_word_normalize(w.native, normal, sizeof normal, ctx->language);
            if (form != 0 && stops_agree(form, ctx->stored_form))
                ctx->result |= MER_RESULT_NOCASE;
            else
                r = 0;
        }
    }
    if (!r) {
        char normal[kNormalRoom];
        const std::uint32_t written_form =
            mer_word_normalize(written, normal, sizeof normal, ctx->language);
        if (written_form & MER_FORM_ASIS) {
            // A word in mixed case kept as written: verify it unfolded.
            copy.flags &= ~(MER_VERIFY_ANY_FORM | MER_VERIFY_NOCASE);
            const int r2 = copy.verify(&copy);
            copy.flags = caller;
            if (r2) {
                *ctx = copy;
                r = r2;
            }
        }
    }
    if (!r || !(ctx->result & MER_RESULT_NOCASE))
        std::strcpy(ctx->word.native, written);
    if (detail)
        *detail = ctx->detail;
    return r;
}

int mer_verify(const char *word, mer_verify_ctx *ctx, std::uint32_t *detail) {
    if (!ctx || !word)
        return 0;
    char text[MER_WORD_NATIVE];
    mer_strncpy(text, word, sizeof text);
    if (std::strlen(word) >= MER_WORD_NATIVE)
        return 0;
    if (mer_word_set(text, &ctx->word, ctx->language) != MER_WORD_COMPLETE)
        return 0;
    return mer_verify_word(ctx, detail);
}

namespace {

int u_verify_once(const std::uint16_t *word, mer_verify_ctx *ctx, std::uint32_t *detail) {
    if (mer_u_word_set(word, &ctx->word, ctx->language) == MER_WORD_COMPLETE)
        return mer_verify_word(ctx, detail);
    // Only the items that look the whole record up (unidicts, by the UTF-16 form) can answer.
    clear_results(ctx);
    return mer_searchpath_lookup(ctx, "");
}

bool trailing_symbol(std::uint16_t c) {
    return c == 0x00A9 || c == 0x00AE || c == 0x2117 || c == 0x2120 || c == 0x2122 || c == 0x24C5;
}

} // namespace

int mer_u_verify(const std::uint16_t *word, mer_verify_ctx *ctx, std::uint32_t *detail) {
    if (!ctx || !word)
        return 0;
    const std::size_t n = mer_u_strlen(word);
    if (n >= 2 && n <= 127 && trailing_symbol(word[n - 1])) {
        std::uint16_t shorter[128];
        std::memcpy(shorter, word, (n - 1) * sizeof(std::uint16_t));
        shorter[n - 1] = 0;
        std::uint32_t inner = 0;
        const int r = mer_u_verify(shorter, ctx, &inner);
        if (r) {
            if (detail)
                *detail = inner;
            return r;
        }
    }
    std::uint16_t bare[128];
    bool have_bare = false;
    if (ctx->language == MER_ARABIC || ctx->language == MER_HEBREW) {
        int truncated = 0;
        have_bare =
            mer_u_strip_marks(bare, word, 128, ctx->language, &truncated) == 1 && !truncated;
    }
    int r = u_verify_once(word, ctx, detail);
    if (!r && have_bare)
        r = u_verify_once(bare, ctx, detail);
    return r;
}

} // namespace quorlex
