// The per-language analysis of verification: words joined by hyphens verified part by part,
// glued articles, pronouns and possessives split off, the German "SS" and the Russian yo
// retries. The rules that find the glued parts are those of elision.h; this file records the
// splits in the verification context's marks and verifies what remains.
#include <cstring>

#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/rules/elision.h"
#include "engine/text/chartables.h"
#include "engine/verify/lang_funcs.h"

namespace quorlex {

namespace {

void set_mark(mer_verify_ctx *ctx, std::size_t i, std::uint8_t mark) {
    if (i < MER_VERIFY_MARKS)
        ctx->marks[i] = mark;
}

void fail_mark(mer_verify_ctx *ctx, std::size_t i) {
    if (i < MER_VERIFY_MARKS)
        ctx->marks[i] |= MER_VMARK_FAILED;
}

// Marks of a leading split of the part at offset o ending at its apostrophe p: nothing before
// it, the part's start 2, the apostrophe 3. Returns the offset of the rest (a double quote
// right after the apostrophe is passed over, clearing the apostrophe's mark).
std::uint32_t mark_leading(mer_verify_ctx *ctx, std::uint32_t o, std::uint32_t p) {
    for (std::uint32_t i = o; i < o + p && i < MER_VERIFY_MARKS; ++i)
        ctx->marks[i] = 0;
    set_mark(ctx, o, MER_VMARK_FRONT);
    set_mark(ctx, o + p, MER_VMARK_SPLIT);
    std::uint32_t rest = o + p + 1;
    if (ctx->word.native[rest] == '"') {
        set_mark(ctx, o + p, 0);
        ++rest;
    }
    return rest;
}

// Verifies the bytes from `from` up to `to` (a NUL is put at `to` for the time).
int verify_range(mer_verify_ctx *ctx, std::uint32_t from, std::uint32_t to) {
    char *w = ctx->word.native;
    const char saved = w[to];
    w[to] = 0;
    const int ok = mer_verify_at(ctx, from);
    w[to] = saved;
    return ok;
}

// A trailing split of the word at q (the glued part's first byte) of the part starting at o:
// the part before it is verified, then the marks are 3 before the split and 6 at it.
int trailing_split(mer_verify_ctx *ctx, std::uint32_t o, std::uint32_t q, bool check_ok) {
    ctx->result |= MER_RESULT_ELISION;
    const int ok = verify_range(ctx, o, q);
    set_mark(ctx, q - 1, MER_VMARK_SPLIT);
    set_mark(ctx, q, MER_VMARK_ENDING);
    if (!ok || !check_ok) {
        fail_mark(ctx, q - 1);
        return 0;
    }
    return 1;
}

} // namespace

int mer_hyphen_split(mer_verify_ctx *ctx, mer_part_fn part) {
    char *w = ctx->word.native;
    if (!std::strchr(w, '-'))
        return 0;
    ctx->result |= MER_RESULT_HYPHEN;
    const std::uint32_t n = std::uint32_t(std::strlen(w));
    bool failed = false;
    std::uint32_t start = 0;
    for (;;) {
        std::uint32_t h = start;
        while (h < n && w[h] != '-')
            ++h;
        if (h < n) {
            w[h] = 0;
            set_mark(ctx, h, MER_VMARK_SPLIT);
        }
        if (h == start) {
            // An empty part (a hyphen at the start, at the end or doubled) fails on the mark
            // before it; the first part's own hyphen stands in for a mark before the word.
            fail_mark(ctx, start > 0 ? start - 1 : h);
            failed = true;
        } else {
            int ok = mer_verify_at(ctx, start);
            if (!ok && part && (ctx->flags & MER_VERIFY_ANALYSIS1))
                ok = part(ctx, start);
            if (!ok)
                failed = true;
        }
        if (h >= n)
            break;
        w[h] = '-';
        start = h + 1;
    }
    return failed ? 0 : 1;
}

int mer_possessive_split(mer_verify_ctx *ctx, std::uint32_t offset) {
    if (offset >= MER_VERIFY_MARKS)
        return 0;
    const char *part = ctx->word.native + offset;
    std::uint32_t q = 0, code = 0;
    if (!mer_en_possessive_find(part, &q, &code) || q == 0)
        return 0;
    const bool check = mer_en_possessive_check(part + q - 1, code) != 0;
    return trailing_split(ctx, offset, offset + q, check);
}

int mer_elision_split(mer_verify_ctx *ctx, std::uint32_t offset) {
    if (offset >= MER_VERIFY_MARKS)
        return 0;
    mer_lead_find_fn find = nullptr;
    mer_lead_check_fn check = nullptr;
    mer_split_funcs_select(ctx->language, &find, &check, nullptr, nullptr);
    if (!find || !check)
        return 0;
    const char *part = ctx->word.native + offset;
    std::uint32_t p = 0, code = 0;
    if (!find(part, &p, &code) || part[p] != '\'')
        return 0;
    ctx->result |= MER_RESULT_ELISION;
    const std::uint32_t rest = mark_leading(ctx, offset, p);
    const char *tail = ctx->word.native + rest;
    if (rest >= MER_VERIFY_MARKS || !*tail || !check(tail, code) || !mer_verify_at(ctx, rest)) {
        fail_mark(ctx, offset + p);
        return 0;
    }
    return 1;
}

int mer_pronoun_split(mer_verify_ctx *ctx) {
    char *w = ctx->word.native;
    std::uint32_t elision = 0, h = 0;
    if (!mer_fr_pronoun_find(w, &elision, &h) || h == 0 || h >= MER_VERIFY_MARKS)
        return 0;
    ctx->result |= MER_RESULT_ELISION;
    const std::uint32_t start = elision;
    if (start != 0) {
        for (std::uint32_t i = 0; i < start; ++i)
            ctx->marks[i] = 0;
        ctx->marks[0] = MER_VMARK_FRONT;
        ctx->marks[start - 1] = MER_VMARK_SPLIT;
    }
    set_mark(ctx, h, MER_VMARK_SPLIT);
    set_mark(ctx, h + 1, 0);
    set_mark(ctx, h + 2, 0);
    set_mark(ctx, w[h + 1] && w[h + 2] == '-' ? h + 3 : h + 1, MER_VMARK_ENDING);
    if (start >= h)
        return 0;
    return verify_range(ctx, start, h);
}

int mer_en_analysis1(mer_verify_ctx *ctx) { return mer_possessive_split(ctx, 0); }
int mer_en_analysis2(mer_verify_ctx *ctx) { return mer_hyphen_split(ctx, mer_possessive_split); }
int mer_fr_analysis1(mer_verify_ctx *ctx) {
    std::uint32_t elision = 0, h = 0;
    if (mer_fr_pronoun_find(ctx->word.native, &elision, &h))
        return mer_pronoun_split(ctx);
    return mer_elision_split(ctx, 0);
}
int mer_elision_analysis1(mer_verify_ctx *ctx) { return mer_elision_split(ctx, 0); }
int mer_elision_analysis2(mer_verify_ctx *ctx) { return mer_hyphen_split(ctx, mer_elision_split); }
int mer_plain_hyphen_split(mer_verify_ctx *ctx) { return mer_hyphen_split(ctx, nullptr); }

int mer_ca_analysis1(mer_verify_ctx *ctx) {
    char *w = ctx->word.native;
    std::uint32_t p = 0, lead_code = 0, q = 0, trail_code = 0;
    bool failed = false;
    std::uint32_t start = 0;
    const bool lead = mer_ca_elision_find(w, &p, &lead_code) && w[p] == '\'';
    if (lead) {
        ctx->result |= MER_RESULT_ELISION;
        start = mark_leading(ctx, 0, p);
        if (start >= MER_VERIFY_MARKS || !w[start])
            return 0;
        if (!mer_ca_elision_check(w + start, lead_code)) {
            fail_mark(ctx, p);
            failed = true;
        }
    }
    const bool trail =
        mer_ca_enclitic_find(w, &q, &trail_code) && q > start && q >= 1 && q < MER_VERIFY_MARKS;
    if (trail) {
        const bool check = mer_ca_enclitic_check(w + q - 1, trail_code) != 0;
        if (!trailing_split(ctx, start, q, check))
            failed = true;
    } else if (lead) {
        if (!mer_verify_at(ctx, start)) {
            fail_mark(ctx, p);
            failed = true;
        }
    } else {
        return 0;
    }
    return failed ? 0 : 1;
}

int mer_ca_analysis2(mer_verify_ctx *ctx) {
    if (ctx->result & MER_RESULT_ELISION) {
        const char *w = ctx->word.native;
        for (std::size_t i = 0; w[i] && i < MER_VERIFY_MARKS; ++i)
            if (w[i] == '-' && ctx->marks[i] == (MER_VMARK_SPLIT | MER_VMARK_FAILED))
                return 0;
    }
    return mer_hyphen_split(ctx, nullptr);
}

int mer_verify_german(mer_verify_ctx *ctx) {
    int r = mer_verify_base(ctx);
    if (r || !(ctx->flags & MER_VERIFY_VARIANTS))
        return r;
    const char *w = ctx->word.native;
    if (ctx->matched || !w[0])
        return 0;
    const std::uint8_t *cls = mer_cp_classtab(ctx->language);
    if (!cls)
        return 0;
    // Words written in capitals may stand for a spelling with sharp s.
    char copy[MER_WORD_NATIVE];
    std::size_t n = 0, replaced = 0;
    copy[n++] = w[0];
    for (std::size_t i = 1; w[i]; ++i) {
        const auto c = static_cast<std::uint8_t>(w[i]);
        if (c == 'S' && w[i + 1] == 'S') {
            copy[n++] = static_cast<char>(0xE1);
            ++replaced;
            ++i;
        } else if (c == '.' && w[i + 1] == 0) {
            copy[n++] = '.';
        } else if (cls[c] & MER_CL_UPPER) {
            copy[n++] = w[i];
        } else {
            return 0;
        }
    }
    copy[n] = 0;
    if (replaced == 0)
        return 0;
    char original[MER_WORD_NATIVE];
    mer_strncpy(original, w, sizeof original);
    if (mer_word_set(copy, &ctx->word, ctx->language) != MER_WORD_COMPLETE) {
        mer_word_set(original, &ctx->word, ctx->language);
        return 0;
    }
    r = mer_verify_base(ctx);
    if (r)
        ctx->result |= MER_RESULT_VARIANT;
    mer_word_set(original, &ctx->word, ctx->language);
    return r;
}

int mer_cyrillic_yo_retry(mer_verify_ctx *ctx) {
    if (!(ctx->flags & MER_VERIFY_VARIANTS) || ctx->matched)
        return 0;
    // Code page 2: 0xA8, 0xB8 are U+0401, U+0451; 0xC5, 0xE5 are U+0415, U+0435.
    char original[MER_WORD_NATIVE];
    mer_strncpy(original, ctx->word.native, sizeof original);
    const std::size_t n = std::strlen(original);
    auto attempt = [&](const char *text) {
        if (mer_word_set(text, &ctx->word, ctx->language) != MER_WORD_COMPLETE)
            return 0;
        return mer_verify_base(ctx);
    };
    int r = 0;
    bool has_yo = false;
    char copy[MER_WORD_NATIVE];
    std::memcpy(copy, original, n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<std::uint8_t>(copy[i]);
        if (c == 0xA8 || c == 0xB8) {
            copy[i] = static_cast<char>(c == 0xA8 ? 0xC5 : 0xE5);
            has_yo = true;
        }
    }
    if (has_yo) {
        r = attempt(copy);
    } else {
        // The usual spelling leaves out the dots: try a yo in place of each ye in turn.
        for (std::size_t i = 0; i < n && !r; ++i) {
            const auto c = static_cast<std::uint8_t>(original[i]);
            if (c != 0xC5 && c != 0xE5)
                continue;
            std::memcpy(copy, original, n + 1);
            copy[i] = static_cast<char>(c == 0xC5 ? 0xA8 : 0xB8);
            r = attempt(copy);
        }
    }
    mer_word_set(original, &ctx->word, ctx->language);
    return r;
}

int mer_verify_russian(mer_verify_ctx *ctx) {
    const int r = mer_verify_base(ctx);
    return r ? r : mer_cyrillic_yo_retry(ctx);
}

void mer_lang_funcs_select(std::uint32_t language, mer_verify_fn *analysis1,
                           mer_verify_fn *analysis2, mer_verify_fn *verify) {
    mer_verify_fn a1 = nullptr, a2 = mer_plain_hyphen_split, v = mer_verify_base;
    switch (language) {
    case MER_ENGLISH:
    case MER_BRITISH:
    case MER_DANISH:
    case MER_DUTCH:
    case MER_CANADIAN_ENGLISH:
        a1 = mer_en_analysis1;
        a2 = mer_en_analysis2;
        break;
    case MER_GERMAN:
        v = mer_verify_german;
        break;
    case MER_FRENCH:
    case MER_CANADIAN_FRENCH:
        a1 = mer_fr_analysis1;
        a2 = mer_elision_analysis2;
        break;
    case MER_ITALIAN:
        a1 = mer_elision_analysis1;
        a2 = mer_elision_analysis2;
        break;
    case MER_CATALAN:
        a1 = mer_ca_analysis1;
        a2 = mer_ca_analysis2;
        break;
    case MER_RUSSIAN:
        v = mer_verify_russian;
        break;
    default:
        break;
    }
    if (analysis1)
        *analysis1 = a1;
    if (analysis2)
        *analysis2 = a2;
    if (verify)
        *verify = v;
}

} // namespace quorlex
