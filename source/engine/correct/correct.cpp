// Spelling correction over a search path: the context's set-up, the split of the word into a
// leading part, a core and a trailing part, the four candidate methods and the result lists
// with the user's case and full stops.
#include "engine/correct/correct.h"

#include <cstring>

#include "engine/base/languages.h"
#include "engine/base/memory.h"
#include "engine/base/strings.h"
#include "engine/correct/run_together.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/numbers.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"
#include "engine/verify/verify.h"

namespace quorlex {

namespace {

// One row more than the candidates, for the null pointer that ends a full result list.
constexpr std::uint32_t kTableRows = MER_CORRECT_CAPACITY + 1;

int path_has_kind(const mer_searchpath *path, std::uint32_t kind) {
    if (!path)
        return 0;
    for (const mer_searchpath_item *it = path->items; it && it != path->end; ++it)
        if (it->kind == kind)
            return 1;
    return 0;
}

// Also serves a set-up that failed half-way, when some tables are null. The pointers and the
// capacity are cleared so that a second release frees nothing twice and usable() refuses the
// context.
void release_tables(mer_correct_ctx *ctx) {
    mer_free(ctx->records);
    mer_free(ctx->order);
    mer_free(ctx->list);
    mer_free(ctx->items);
    mer_free(ctx->ulist);
    mer_free(ctx->list_text);
    mer_free(ctx->ulist_text);
    mer_free(ctx->default_item);
    mer_free(ctx->record_word);
    ctx->records = nullptr;
    ctx->order = nullptr;
    ctx->list = nullptr;
    ctx->items = nullptr;
    ctx->ulist = nullptr;
    ctx->list_text = nullptr;
    ctx->ulist_text = nullptr;
    ctx->default_item = nullptr;
    ctx->record_word = nullptr;
    ctx->capacity = 0;
}

// Clears what one correction call fills, keeping the settings and the tables.
void clear_call(mer_correct_ctx *ctx, std::uint32_t flags) {
    mer_word_clear(&ctx->word);
    ctx->flags = flags;
    ctx->lead[0] = ctx->trail[0] = ctx->core[0] = ctx->normal_core[0] = 0;
    ctx->lead_pos = ctx->lead_code = ctx->trail_pos = ctx->trail_code = 0;
    ctx->cur_language = ctx->core_form = ctx->core_len = 0;
    ctx->item = nullptr;
    ctx->count = 0;
    ctx->threshold = 0;
    // The lists are ended at their first row, so a call that stops early returns an empty list and
    // not the results of the call before.
    ctx->list[0] = nullptr;
    ctx->items[0] = nullptr;
    ctx->ulist[0] = nullptr;
}

// Splits the 8-bit word into its leading part, core and trailing part.
void split_word(mer_correct_ctx *ctx) {
    const char *w = ctx->word.native;
    const std::size_t n = mer_strlen(w);
    std::size_t lead_len = 0, trail_at = n;
    std::uint32_t pos = 0, code = 0;
    // The finder's position is the last character of the leading part, hence the + 1. A double
    // quote right after it goes with the leading part as well.
    if (ctx->lead_find && ctx->lead_find(w, &pos, &code) && pos < n) {
        lead_len = pos + 1;
        if (w[lead_len] == '"')
            ++lead_len;
        ctx->lead_pos = pos;
        ctx->lead_code = code;
    }
    if (ctx->trail_find && n > 0) {
        char cut[MER_WORD_NATIVE];
        mer_strncpy(cut, w, sizeof cut);
        std::size_t m = n;
        // One final full stop is hidden from the trailing finder only. If a trailing part is
        // found, the stop is copied with it, since the copy runs to the end of the full word;
        // otherwise it stays in the core.
        if (cut[m - 1] == '.')
            cut[--m] = 0;
        if (m > 0 && ctx->trail_find(cut, &pos, &code) && pos < m) {
            trail_at = pos;
            ctx->trail_pos = pos;
            ctx->trail_code = code;
        }
    }
    // The two finders work separately and can claim the same letters. When nothing would be left
    // between them, the whole word becomes the core.
    if (lead_len >= trail_at) {
        lead_len = 0;
        trail_at = n;
        ctx->lead_pos = ctx->lead_code = ctx->trail_pos = ctx->trail_code = 0;
    }
    std::memcpy(ctx->lead, w, lead_len);
    ctx->lead[lead_len] = 0;
    std::memcpy(ctx->core, w + lead_len, trail_at - lead_len);
    ctx->core[trail_at - lead_len] = 0;
    std::memcpy(ctx->trail, w + trail_at, n - trail_at);
    ctx->trail[n - trail_at] = 0;
}

// Normalises the core for a language: 1 when the normal core is usable.
bool normalize_core(mer_correct_ctx *ctx, std::uint32_t language) {
    // The language is recorded before the work is known to succeed. select_item then sees an empty
    // normal core for further dictionaries of that language and skips them without normalising
    // again.
    ctx->cur_language = language;
    char normal[2 * MER_WORD_NATIVE];
    const std::uint32_t f =
        ctx->core[0] ? mer_word_normalize(ctx->core, normal, sizeof normal, language) : 0;
    ctx->core_form = f;
    ctx->normal_core[0] = 0;
    ctx->core_len = 0;
    if (f == 0)
        return false;
    // A two-part normal form is looked up by its first part.
    char *sep = std::strchr(normal, MER_PAIR_SEPARATOR);
    if (sep)
        *sep = 0;
    const std::size_t len = mer_strlen(normal);
    if (len == 0 || len >= MER_WORD_NATIVE)
        return false;
    std::memcpy(ctx->normal_core, normal, len + 1);
    ctx->core_len = static_cast<std::uint32_t>(len);
    return true;
}

// Makes an item the current one; false when its dictionary is to be skipped.
bool select_item(mer_correct_ctx *ctx, mer_searchpath_item *item) {
    ctx->item = item;
    const std::uint32_t language = item->language;
    // The normal core is kept while neighbouring dictionaries share a language and is rebuilt when
    // the language changes.
    if (language != ctx->cur_language)
        return normalize_core(ctx, language);
    return ctx->normal_core[0] != 0;
}

// Numbers and ordinals (MER_CORRECT_NUMBERS).
void number_candidates(mer_correct_ctx *ctx, std::uint32_t language) {
    const char *w = ctx->word.native;
    const std::uint8_t *cls = mer_cp_classtab(language);
    if (!cls)
        return;
    // Only the first run of digits counts, and all that follows it is the suffix: in a12th the
    // prefix is a, the digits are 12 and the suffix is th. A word without digits gives no
    // candidates.
    std::size_t i = 0;
    while (w[i] && !(cls[static_cast<std::uint8_t>(w[i])] & MER_CL_DIGIT))
        ++i;
    if (!w[i])
        return;
    std::size_t j = i;
    while (w[j] && (cls[static_cast<std::uint8_t>(w[j])] & MER_CL_DIGIT))
        ++j;
    char prefix[MER_WORD_NATIVE], digits[MER_WORD_NATIVE], suffix[MER_WORD_NATIVE];
    std::memcpy(prefix, w, i);
    prefix[i] = 0;
    std::memcpy(digits, w + i, j - i);
    digits[j - i] = 0;
    mer_strncpy(suffix, w + j, sizeof suffix);
    char out[4 * MER_NUMBER_SLOT];
    std::uint32_t penalties[4] = {0, 0, 0, 0};
    const std::uint32_t got = mer_number_suggest(language, i ? prefix : nullptr, digits,
                                                 suffix[0] ? suffix : nullptr, out, 4, penalties);
    if (got == MER_NUMBER_NONE)
        return;
    ctx->item = ctx->default_item;
    for (std::uint32_t k = 0; k < got && k < 4; ++k) {
        // The cap keeps the subtraction from wrapping: a penalty of 0 scores 65536, and one of
        // 65535 or more scores 1.
        const std::uint32_t p = penalties[k] > 65535 ? 65535 : penalties[k];
        mer_correct_add(ctx, out + k * MER_NUMBER_SLOT, nullptr, 1, 65536 - p);
    }
}

// Run-together words (MER_CORRECT_RUN_TOGETHER), verified on the same path with a context of their
// own.
void run_together_candidates(mer_correct_ctx *ctx, std::uint32_t language) {
    char joined[2 * MER_WORD_NATIVE];
    std::uint32_t words = 0, vflags = MER_VERIFY_SPELLING;
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    // The wide method first tries a split that ignores case, purely as a gate: if it fails, no
    // candidate is made. The text and the word count that are used come from the second, ordinary
    // pass, which overwrites both.
    if (ctx->methods & MER_CORRECT_RUN_TOGETHER_WIDE) {
        mer_verify_init(ctx->path, MER_VERIFY_SPELLING_NOCASE, language, &vctx);
        if (!mer_run_together(ctx->word.native, &vctx, joined, sizeof joined, &words))
            return;
    }
    mer_verify_init(ctx->path, vflags, language, &vctx);
    if (!mer_run_together(ctx->word.native, &vctx, joined, sizeof joined, &words) || words < 2)
        return;
    std::uint32_t score = (vflags & (2 | 32)) ? 58903 : 65448;
    // Each word beyond the second costs a fifth of the score, rounded down. From 65448, three
    // words give 52358 and four give 41886.
    for (std::uint32_t k = 2; k < words; ++k)
        score = score * 4 / 5;
    ctx->item = ctx->default_item;
    if (mer_strlen(joined) < MER_WORD_NATIVE)
        mer_correct_add(ctx, joined, nullptr, 1, score);
}

// Near words of the core lexicons (MER_CORRECT_NEAR_WORDS), then the re-scoring of the later ranks.
void near_word_candidates(mer_correct_ctx *ctx) {
    mer_searchpath_item *item;
    mer_searchpath_walk walk;
    mer_searchpath_walk_start(ctx->path, &walk);
    while ((item = mer_searchpath_walk_next(&walk)) != nullptr) {
        if (!(item->flags & MER_ITEM_NEAR_WORDS) || !item->near_visit)
            continue;
        if (!select_item(ctx, item))
            continue;
        // The dictionary hands its words to mer_correct_near, which gets the context as its last
        // argument. The current item has to be selected before this call.
        item->near_visit(ctx->normal_core, item->handle, mer_correct_near, ctx);
    }
    // Ranks from rescore_rank on get scores that fall by one per rank, so their order stays as it
    // is while their distances shrink. This covers whatever holds those ranks, including number
    // and run-together candidates added earlier.
    for (std::uint32_t r = ctx->rescore_rank; r < ctx->count; ++r)
        ctx->records[ctx->order[r]].score = MER_NEAR_RESCORE_BASE - r;
    if (ctx->threshold_mode == MER_THRESHOLD_RECOMPUTED) {
        // The re-scored table can take candidates that the old threshold would skip.
        if (ctx->count < ctx->capacity)
            ctx->threshold = 0;
        else {
            // With a full table a newcomer has to beat the last rank: a last score of 500 gives a
            // threshold of 501. The cap keeps it from passing the highest score.
            const std::uint32_t last = ctx->records[ctx->order[ctx->capacity - 1]].score;
            ctx->threshold = last + 1 > MER_CORRECT_MAX_SCORE ? MER_CORRECT_MAX_SCORE : last + 1;
        }
    }
}

// The candidate visits of the dictionaries (MER_CORRECT_VISITS).
void visit_candidates(mer_correct_ctx *ctx) {
    bool word_ready = false;
    mer_searchpath_item *item;
    mer_searchpath_walk walk;
    mer_searchpath_walk_start(ctx->path, &walk);
    while ((item = mer_searchpath_walk_next(&walk)) != nullptr) {
        if (!(item->flags & MER_ITEM_CANDIDATES))
            continue;
        // A dictionary that offers both visits is asked through record_visit alone. Unlike the
        // other branch, this one does not skip a dictionary when the core has no normal form,
        // because the UTF-16 form may still serve.
        if (item->record_visit) {
            const bool usable = select_item(ctx, item);
            if (!word_ready) {
                mer_word_clear(ctx->record_word);
                if (usable)
                    mer_word_set(ctx->normal_core, ctx->record_word, ctx->cur_language);
                // The word as typed fills in when the normal core gave no UTF-16 form, so a word
                // with no usable 8-bit form can still be looked up.
                if (!ctx->record_word->has_unicode && ctx->word.has_unicode) {
                    mer_u_strncpy(ctx->record_word->unicode, ctx->word.unicode, MER_WORD_UNICODE);
                    ctx->record_word->has_unicode = 1;
                }
                word_ready = true;
            }
            if (!ctx->record_word->has_native && !ctx->record_word->has_unicode)
                continue;
            item->record_visit(item->handle, ctx->record_word, ctx->core_form,
                               mer_correct_word_score, ctx);
        } else if (item->candidate_visit) {
            if (!select_item(ctx, item))
                continue;
            item->candidate_visit(ctx->normal_core, ctx->core_form, item->handle, mer_correct_score,
                                  ctx);
        }
    }
}

// Reduces a text to lower-case base letters for the score window.
void reduce(char *out, const char *text, std::uint32_t language) {
    const std::uint8_t *lower = mer_cp_lowertab(language), *base = mer_cp_basetab(language);
    std::size_t i = 0;
    for (; text[i] && i < MER_WORD_NATIVE - 1; ++i) {
        std::uint8_t b = static_cast<std::uint8_t>(text[i]);
        // Lower case comes first, then the base letter, so an accented capital and its plain small
        // letter compare equal. Without both tables the bytes stay as they are.
        if (lower && base)
            b = base[lower[b]];
        out[i] = static_cast<char>(b);
    }
    out[i] = 0;
}

// The score window: drops candidates far from the best by letter order.
void apply_score_window(mer_correct_ctx *ctx, bool keep[]) {
    char ref[MER_WORD_NATIVE], cand[MER_WORD_NATIVE];
    reduce(ref, ctx->normal_core[0] ? ctx->normal_core : ctx->core, ctx->language);
    const std::uint32_t core_len = static_cast<std::uint32_t>(mer_strlen(ref));
    std::uint32_t lcs[MER_CORRECT_CAPACITY] = {0};
    std::uint32_t best = 0;
    // The first pass only measures, because the second compares each candidate with the best value
    // of all.
    for (std::uint32_t r = 0; r < ctx->count; ++r) {
        mer_correct_cand &rec = ctx->records[ctx->order[r]];
        keep[r] = true;
        if (!rec.text[0])
            continue; // a UTF-16 candidate has no letters to compare here
        reduce(cand, rec.text, ctx->language);
        lcs[r] = mer_lcs_length(cand, ref);
        if (lcs[r] > best)
            best = lcs[r];
    }
    for (std::uint32_t r = 0; r < ctx->count; ++r) {
        mer_correct_cand &rec = ctx->records[ctx->order[r]];
        // Candidates without 8-bit text and those with the highest score are exempt and stay in
        // the list. The others have their score replaced by the measured length; the ranks are not
        // sorted again.
        if (!rec.text[0] || rec.score == MER_CORRECT_MAX_SCORE)
            continue;
        rec.score = lcs[r];
        // With a core of 9 letters and a best value of 8, a candidate with 6 stays and one with 5
        // goes, as 5 + 2 is below 8. Sharing nothing is tolerated only for cores of one or two
        // letters.
        if ((lcs[r] == 0 && core_len > 2) || lcs[r] + 2 < best || lcs[r] + 4 < core_len)
            keep[r] = false;
    }
}

bool all_letters_upper(const char *w, std::uint32_t language) {
    const std::uint8_t *cls = mer_cp_classtab(language);
    if (!cls)
        return false;
    // Digits and signs are passed over, but at least one capital is needed: A4 counts as upper
    // case, 44 does not.
    bool any = false;
    for (; *w; ++w) {
        const std::uint8_t c = cls[static_cast<std::uint8_t>(*w)];
        if (c & MER_CL_LOWER)
            return false;
        if (c & MER_CL_UPPER)
            any = true;
    }
    return any;
}

bool starts_upper(const char *w, std::uint32_t language) {
    const std::uint8_t *cls = mer_cp_classtab(language);
    return cls && *w && (cls[static_cast<std::uint8_t>(*w)] & MER_CL_UPPER);
}

// The written form of a candidate in the case and full-stop form of the user's word.
void written_form(const mer_correct_ctx *ctx, const mer_correct_cand &rec, std::uint32_t language,
                  char *out, std::size_t capacity) {
    const char *user = ctx->word.native + mer_strlen(ctx->lead);
    const std::uint32_t f = rec.form, v = rec.value;
    const std::size_t core = mer_strlen(ctx->core);
    // A single capital cannot show whether the user meant a capital or full upper case, so
    // one-letter cores are treated only as capitalised. A stop after the letter does not change
    // that.
    const bool one_letter = core == 1 || (core == 2 && ctx->core[1] == '.');
    constexpr std::uint32_t kStops = MER_FORM_STOP | MER_FORM_EVERY_STOP;
    const std::uint32_t wanted = one_letter ? (f & MER_FORM_CAPITAL) : (f & ~kStops);
    // The form found for the candidate is used if its dictionary value permits it, otherwise the
    // value's own form. Stops are left out of this choice and added further down.
    std::uint32_t form = mer_form_check(wanted, v & ~kStops) ? wanted : (v & ~kStops);
    // Only a lower-case result follows the user's case, so a form that already has capitals is
    // kept. For a candidate house, HOSUE gives HOUSE and Hosue gives House.
    if (form == MER_FORM_LOWER) {
        if (!one_letter && all_letters_upper(user, ctx->language))
            form = MER_FORM_UPPER;
        else if (starts_upper(user, ctx->language))
            form = MER_FORM_CAPITAL;
    }
    // Non-zero call flags raise what is still lower case to a capital.
    if (form == MER_FORM_LOWER && ctx->flags != 0)
        form = MER_FORM_CAPITAL;
    // A single stop is added if either the form or the value has it. Once a stop after every
    // letter is involved, the value alone decides.
    if (!((f | v) & MER_FORM_EVERY_STOP))
        form |= (f | v) & MER_FORM_STOP;
    else
        form |= v & kStops;
    std::uint32_t lang = language;
    // The 8-bit text does not tell the one-character ij from the letters i and j, so the typed
    // UTF-16 word is searched for it. The capital is tested first and sets both marks, which
    // travel in the language argument.
    if (language == MER_DUTCH && ctx->word.has_unicode) {
        if (mer_u_strchr(ctx->word.unicode, 0x0132))
            lang |= MER_FORM_LIG_IJ | MER_FORM_LIG_IJ_CAPITAL;
        else if (mer_u_strchr(ctx->word.unicode, 0x0133))
            lang |= MER_FORM_LIG_IJ;
    }
    mer_written_form(rec.text, form, out, capacity, lang);
}

void build_lists(mer_correct_ctx *ctx) {
    bool keep[MER_CORRECT_CAPACITY];
    for (std::uint32_t r = 0; r < ctx->count; ++r)
        keep[r] = true;
    if (ctx->score_window)
        apply_score_window(ctx, keep);
    std::uint32_t out = 0;
    for (std::uint32_t r = 0; r < ctx->count; ++r) {
        if (!keep[r])
            continue;
        mer_correct_cand &rec = ctx->records[ctx->order[r]];
        // Row out is claimed only when out is raised at the end of the loop. A candidate dropped
        // before that leaves its text behind, and the next one overwrites it.
        char *text = ctx->list_text + out * MER_WORD_NATIVE;
        std::uint16_t *utext = ctx->ulist_text + out * MER_WORD_UNICODE;
        text[0] = 0;
        utext[0] = 0;
        // Such a dictionary takes the language of the context, written into the shared path item
        // itself, before the language for the written form is read from it.
        if (rec.item && rec.item->kind == MER_KIND_UNIDICT)
            rec.item->language = ctx->language;
        std::uint32_t language = rec.item ? rec.item->language : ctx->language;
        if (!mer_lang_valid(language))
            language = ctx->language;
        if (rec.text[0]) {
            char written[MER_WORD_NATIVE];
            written_form(ctx, rec, language, written, sizeof written);
            if (ctx->has_splits) {
                const std::size_t a = mer_strlen(ctx->lead), b = mer_strlen(written),
                                  c = mer_strlen(ctx->trail);
                // The total must stay below the row size to leave room for the NUL.
                if (a + b + c >= MER_WORD_NATIVE)
                    continue; // the parts do not fit around this candidate
                mer_stpcpy(mer_stpcpy(mer_stpcpy(text, ctx->lead), written), ctx->trail);
            } else {
                mer_strcpy(text, written);
            }
            int cut = 0;
            // A failed or cut conversion empties the UTF-16 row only; the 8-bit result still takes
            // its place in both lists.
            if (mer_cp_to_u(utext, text, MER_WORD_UNICODE, &cut, ctx->language) != 0 || cut)
                utext[0] = 0;
        } else {
            mer_u_strncpy(utext, rec.utext, MER_WORD_UNICODE);
        }
        // Equal results appear once, at their best rank.
        bool dup = false;
        for (std::uint32_t k = 0; k < out && !dup; ++k) {
            // UTF-16 texts are compared only when both rows lack an 8-bit text. A row with 8-bit
            // text therefore never equals one without.
            if (text[0] || ctx->list[k][0])
                dup = mer_strcmp(text, ctx->list[k]) == 0;
            else
                dup = mer_u_strcmp(utext, ctx->ulist[k]) == 0;
        }
        if (dup)
            continue;
        ctx->list[out] = text;
        ctx->items[out] = rec.item;
        ctx->ulist[out] = utext;
        ++out;
    }
    // The three lists end at the same row, so an index into one fits the others.
    ctx->list[out] = nullptr;
    ctx->items[out] = nullptr;
    ctx->ulist[out] = nullptr;
}

// Steps 2 to 4 of a call: the word is in the context.
void run(mer_correct_ctx *ctx) {
    if (ctx->word.has_native)
        split_word(ctx);
    // Without a core, a UTF-16 word is enough to go on. The number, run-together and near-word
    // methods are then skipped, and only the dictionary visits can add candidates.
    if (!ctx->core[0] && !(ctx->word.has_unicode && ctx->word.unicode[0]))
        return;
    // The core's form in the context's language, until a dictionary of another language is
    // selected.
    normalize_core(ctx, ctx->language);
    mer_searchpath_item *first = nullptr;
    if (ctx->path) {
        mer_searchpath_walk walk;
        mer_searchpath_walk_start(ctx->path, &walk);
        first = mer_searchpath_walk_next(&walk);
    }
    const std::uint32_t first_language = first ? first->language : 0;
    // Number and run-together candidates belong to no dictionary. They carry this stand-alone
    // item, which needs the first dictionary's language for their written form.
    if (ctx->default_item)
        ctx->default_item->language = first_language;
    const bool words = ctx->core[0] && ctx->word.has_native;
    if (words && mer_lang_valid(first_language)) {
        if (ctx->methods & MER_CORRECT_NUMBERS)
            number_candidates(ctx, first_language);
        if (ctx->methods & MER_CORRECT_RUN_TOGETHER)
            run_together_candidates(ctx, first_language);
    }
    if (words && (ctx->methods & MER_CORRECT_NEAR_WORDS))
        near_word_candidates(ctx);
    // The visits come last because the near-word step rewrites scores by rank; done earlier, their
    // candidates would be re-scored too.
    if (ctx->methods & MER_CORRECT_VISITS)
        visit_candidates(ctx);
    build_lists(ctx);
}

bool usable(const mer_correct_ctx *ctx) {
    return ctx && ctx->live == MER_CORRECT_LIVE && ctx->capacity != 0 && ctx->records;
}

} // namespace

std::uint32_t mer_correct_init(mer_searchpath *path, std::uint32_t methods, std::uint32_t language,
                               mer_correct_ctx *ctx) {
    if (!ctx)
        return 0;
    // The live mark is read before the context is cleared, so a new context must be zeroed by the
    // caller. One that is already live gives up its old tables here and does not leak them.
    if (ctx->live == MER_CORRECT_LIVE)
        release_tables(ctx);
    std::memset(ctx, 0, sizeof *ctx);
    ctx->path = path;
    ctx->language = language;
    ctx->methods = methods;
    ctx->rescore_rank = 2;
    ctx->threshold_mode = MER_THRESHOLD_KEPT;
    // Russian, or a path with an item of kind 8, switches the score window off.
    ctx->score_window = language != MER_RUSSIAN && !path_has_kind(path, 8);
    ctx->has_splits = mer_split_funcs_select(language, &ctx->lead_find, &ctx->lead_check,
                                             &ctx->trail_find, &ctx->trail_check)
                          ? 1
                          : 0;
    ctx->records =
        static_cast<mer_correct_cand *>(mer_alloc(MER_CORRECT_CAPACITY * sizeof(mer_correct_cand)));
    ctx->order = static_cast<std::uint32_t *>(mer_alloc(kTableRows * sizeof(std::uint32_t)));
    ctx->list = static_cast<char **>(mer_alloc(kTableRows * sizeof(char *)));
    ctx->items =
        static_cast<mer_searchpath_item **>(mer_alloc(kTableRows * sizeof(mer_searchpath_item *)));
    ctx->ulist = static_cast<std::uint16_t **>(mer_alloc(kTableRows * sizeof(std::uint16_t *)));
    ctx->list_text = static_cast<char *>(mer_alloc(kTableRows * MER_WORD_NATIVE));
    ctx->ulist_text = static_cast<std::uint16_t *>(
        mer_alloc(kTableRows * MER_WORD_UNICODE * sizeof(std::uint16_t)));
    ctx->default_item = static_cast<mer_searchpath_item *>(mer_alloc(sizeof(mer_searchpath_item)));
    ctx->record_word = static_cast<mer_word *>(mer_alloc(sizeof(mer_word)));
    // One missing table undoes the whole set-up. The live mark is still 0 from the clearing, so
    // correction calls return null and mer_correct_free has nothing to do.
    if (!ctx->records || !ctx->order || !ctx->list || !ctx->items || !ctx->ulist ||
        !ctx->list_text || !ctx->ulist_text || !ctx->default_item || !ctx->record_word) {
        release_tables(ctx);
        return 0;
    }
    ctx->capacity = MER_CORRECT_CAPACITY;
    ctx->live = MER_CORRECT_LIVE;
    return ctx->capacity;
}

// Accepts null and a context that is not live, so freeing twice does no harm.
void mer_correct_free(mer_correct_ctx *ctx) {
    if (!ctx || ctx->live != MER_CORRECT_LIVE)
        return;
    release_tables(ctx);
    ctx->live = 0;
}

// Null means that the call was refused: no usable context, no word, or a word too long. A word
// without suggestions gives a list whose first row is null. The list and its texts belong to the
// context and are overwritten by the next call on it.
std::uint16_t **mer_u_correct(const std::uint16_t *word, mer_correct_ctx *ctx,
                              std::uint32_t flags) {
    if (!usable(ctx) || !word)
        return nullptr;
    if (mer_u_strlen(word) >= MER_WORD_NATIVE)
        return nullptr;
    clear_call(ctx, flags);
    if (mer_u_word_set(word, &ctx->word, ctx->language) == MER_WORD_PARTIAL) {
        // The 8-bit form was cut; only the UTF-16 form stands for the word.
        ctx->word.has_native = 0;
        ctx->word.native[0] = 0;
    }
    run(ctx);
    return ctx->ulist;
}

// The 8-bit twin of mer_u_correct, with the same ownership of the result. A suggestion that exists
// only in UTF-16 shows up here as an empty string, so only the null row marks the end.
char **mer_correct(const char *word, mer_correct_ctx *ctx, std::uint32_t flags) {
    if (!usable(ctx) || !word)
        return nullptr;
    // A longer word would be cut, and a cut word's suggestions answer another word.
    if (mer_strlen(word) >= MER_WORD_NATIVE)
        return nullptr;
    clear_call(ctx, flags);
    mer_word_set(word, &ctx->word, ctx->language);
    run(ctx);
    return ctx->list;
}

} // namespace quorlex
