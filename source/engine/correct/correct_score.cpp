// The candidate table of correction: sixteen records kept in score order, equal candidates
// merged, and the threshold handed back to the dictionaries' visits.
#include <algorithm>
#include <cstring>

#include "engine/base/strings.h"
#include "engine/correct/correct.h"
#include "engine/text/chartables.h"
#include "engine/text/word_compare.h"

namespace quorlex {

namespace {

// Ranks the candidates that dictionaries offer for the user's word. The callbacks pass each report
// to mer_correct_add, which tests it against the split-off parts, finds its rank and stores it.
// Records stay in their slots and only the numbers in order move, so order[0] names the best
// record. The callbacks that take a threshold pointer hand the current threshold back through it.
// An 8-bit candidate and a UTF-16 one do not merge, even when they spell the same word.
bool same_text(const mer_correct_cand &rec, const char *text, const std::uint16_t *utext) {
    if (text)
        return rec.text[0] && mer_strcmp(rec.text, text) == 0;
    return !rec.text[0] && mer_u_strcmp(rec.utext, utext) == 0;
}

// 1 when the split parts of the user's word may be put back around text.
bool parts_fit(const mer_correct_ctx *ctx, const char *text, std::uint32_t value) {
    if (!ctx->lead[0] && !ctx->trail[0])
        return true;
    // Parts can only be checked against an 8-bit candidate.
    if (!text || !*text || (value != 1 && value != 2))
        return false;
    std::uint32_t pos = 0, code = 0;
    if (ctx->lead[0]) {
        // A missing check refuses the candidate, while a missing finder lets it pass. A candidate
        // in which the finder reports a lead of its own is refused, since it would then carry two.
        if (!ctx->lead_check || !ctx->lead_check(text, ctx->lead_code))
            return false;
        if (ctx->lead_find && ctx->lead_find(text, &pos, &code))
            return false;
    }
    if (ctx->trail[0]) {
        const std::size_t n = mer_strlen(text);
        // The check is given the last byte of the text; n is at least 1 here because an empty text
        // was refused above.
        if (!ctx->trail_check || !ctx->trail_check(text + n - 1, ctx->trail_code))
            return false;
        if (ctx->trail_find && ctx->trail_find(text, &pos, &code))
            return false;
    }
    return true;
}

} // namespace

std::uint32_t mer_correct_add(mer_correct_ctx *ctx, const char *text, const std::uint16_t *utext,
                              std::uint32_t value, std::uint32_t score) {
    if (!ctx || ctx->capacity == 0 || !ctx->records || !ctx->order)
        return 0;
    if (text && !*text)
        text = nullptr;
    if (!text && (!utext || !*utext))
        return ctx->threshold;
    // A longer candidate would be cut into another word.
    if (text ? mer_strlen(text) >= MER_WORD_NATIVE : mer_u_strlen(utext) >= MER_WORD_UNICODE)
        return ctx->threshold;
    if (!parts_fit(ctx, text, value))
        return ctx->threshold;
    if (score > MER_CORRECT_MAX_SCORE)
        score = MER_CORRECT_MAX_SCORE;
    // Records hold the value in one byte, so the comparisons below need the cut value. parts_fit
    // has already seen the full one: with parts present, 257 is refused and does not pass as 1.
    value &= 0xFF;

    const std::uint32_t count = ctx->count, cap = ctx->capacity;
    // Rank: the first record scoring below the candidate; ties go behind.
    std::uint32_t r = 0;
    while (r < count && ctx->records[ctx->order[r]].score >= score) {
        const mer_correct_cand &rec = ctx->records[ctx->order[r]];
        if (rec.value == value && same_text(rec, text, utext))
            return ctx->threshold; // already there with a score at least as good
        ++r;
    }
    if (r >= cap)
        return ctx->threshold;

    // The same candidate further down moves up with the better score.
    std::uint32_t at = count;
    for (std::uint32_t j = r; j < count; ++j) {
        const mer_correct_cand &rec = ctx->records[ctx->order[j]];
        if (rec.value == value && same_text(rec, text, utext)) {
            at = j;
            break;
        }
    }
    std::uint32_t slot;
    if (at < count) {
        slot = ctx->order[at];
        // Entries r to at - 1 move down over the candidate's old place. With order 3, 7, 5, a rise
        // from rank 2 to rank 0 gives 5, 3, 7. Form and item stay those of the first entry.
        std::memmove(ctx->order + r + 1, ctx->order + r, (at - r) * sizeof(std::uint32_t));
        ctx->order[r] = slot;
        ctx->records[slot].score = score;
    } else {
        std::uint32_t used = count;
        if (count < cap) {
            slot = count; // records are taken in order while the table fills
            ++ctx->count;
            ++used;
        } else {
            slot = ctx->order[cap - 1]; // the worst record makes room
        }
        // used counts the entries after the insertion. With 3 records and r = 1 it is 4 and two
        // numbers move; in a full table of 16, fourteen move and the last, already held in slot,
        // is overwritten.
        std::memmove(ctx->order + r + 1, ctx->order + r, (used - 1 - r) * sizeof(std::uint32_t));
        ctx->order[r] = slot;
        mer_correct_cand &rec = ctx->records[slot];
        std::memset(&rec, 0, sizeof rec);
        rec.score = score;
        rec.value = static_cast<std::uint8_t>(value);
        rec.form = static_cast<std::uint8_t>(ctx->core_form);
        rec.item = ctx->item;
        if (text)
            mer_strncpy(rec.text, text, sizeof rec.text);
        else
            mer_u_strncpy(rec.utext, utext, MER_WORD_UNICODE);
    }
    // A tie ranks behind, so with 500 in the last place a newcomer needs at least 501. The cap
    // keeps the threshold within the score range.
    if (r == cap - 1)
        ctx->threshold = score + 1 > MER_CORRECT_MAX_SCORE ? MER_CORRECT_MAX_SCORE : score + 1;
    return ctx->threshold;
}

void mer_correct_score(const std::uint8_t *text, std::uint32_t value, std::uint32_t score,
                       void *context, std::uint32_t *threshold) {
    auto *ctx = static_cast<mer_correct_ctx *>(context);
    const std::uint32_t t =
        text ? mer_correct_add(ctx, reinterpret_cast<const char *>(text), nullptr, value, score)
             : (ctx ? ctx->threshold : 0);
    if (threshold)
        *threshold = t;
}

// Prefers the 8-bit form, because a UTF-16 one cannot be checked against split-off parts and is
// refused when there are any. A candidate with neither form leaves the table alone and yields the
// current threshold.
void mer_correct_word_score(const mer_word *candidate, std::uint32_t value, std::uint32_t score,
                            void *context, std::uint32_t *threshold) {
    auto *ctx = static_cast<mer_correct_ctx *>(context);
    std::uint32_t t = ctx ? ctx->threshold : 0;
    if (candidate && ctx) {
        if (candidate->has_native && candidate->native[0])
            t = mer_correct_add(ctx, candidate->native, nullptr, value, score);
        else if (candidate->has_unicode && candidate->unicode[0])
            t = mer_correct_add(ctx, nullptr, candidate->unicode, value, score);
    }
    if (threshold)
        *threshold = t;
}

void mer_correct_near(const char *text, std::uint32_t value, std::uint32_t kind, void *context) {
    auto *ctx = static_cast<mer_correct_ctx *>(context);
    if (!ctx || !text)
        return;
    std::uint32_t score;
    switch (kind) {
    case MER_NEAR_SAME:
        score = MER_NEAR_SCORE_SAME;
        break;
    case MER_NEAR_TRANSPOSED:
        score = MER_NEAR_SCORE_TRANSPOSED;
        break;
    case MER_NEAR_LETTER_LEFT_OUT:
        score = MER_NEAR_SCORE_EXTRA;
        break;
    case MER_NEAR_LETTER_ADDED:
        score = MER_NEAR_SCORE_MISSING;
        break;
    case MER_NEAR_SUBSTITUTED:
        score = MER_NEAR_SCORE_SUBSTITUTED;
        break;
    case MER_NEAR_SUBSTITUTED_FIRST:
        score = MER_NEAR_SCORE_FIRST;
        break;
    default:
        return;
    }
    // Every pair of letters that matched only through their base letters costs 2.
    std::uint32_t pairs = 0, k = 0;
    const std::uint8_t *base = mer_cp_basetab(ctx->cur_language);
    if (base) {
        const char *core = ctx->normal_core;
        // The longer string goes first: the user's core when it has the extra letter, the
        // candidate when the core lacks one.
        if (kind == MER_NEAR_LETTER_LEFT_OUT)
            mer_near_omit(core, text, base, 1, &pairs);
        else if (kind == MER_NEAR_LETTER_ADDED)
            mer_near_omit(text, core, base, 1, &pairs);
        else
            mer_near_equal(core, text, base, &k, &pairs);
    }
    // Three such pairs bring a substitution from 65464 down to 65458. The comparison keeps the
    // unsigned subtraction from wrapping below 0.
    score = 2 * pairs >= score ? 0 : score - 2 * pairs;
    mer_correct_add(ctx, text, nullptr, value, score);
}

std::uint32_t mer_lcs_length(const char *a, const char *b) {
    if (!a || !b)
        return 0;
    const std::size_t n = std::min<std::size_t>(mer_strlen(a), 64);
    const std::size_t m = std::min<std::size_t>(mer_strlen(b), 64);
    // Two rows suffice, since a cell needs only the row above and its left neighbour. Lengths stop
    // at 64, so a byte holds every count. For recieve and receive the result is 6.
    std::uint8_t prev[65] = {0}, cur[65] = {0};
    for (std::size_t i = 1; i <= n; ++i) {
        cur[0] = 0;
        for (std::size_t j = 1; j <= m; ++j) {
            if (a[i - 1] == b[j - 1])
                cur[j] = static_cast<std::uint8_t>(prev[j - 1] + 1);
            else
                cur[j] = prev[j] > cur[j - 1] ? prev[j] : cur[j - 1];
        }
        std::memcpy(prev, cur, sizeof prev);
    }
    return prev[m];
}

} // namespace quorlex
