// Run-together words: the longest verified prefix first, backing up when the rest cannot be
// cut. Positions from which the rest cannot be cut are remembered, so a word of n bytes costs
// at most n * (n + 1) / 2 verifications.
#include "engine/correct/run_together.h"

#include <cstring>

#include "engine/base/languages.h"
#include "engine/base/strings.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"
#include "engine/verify/verify.h"

namespace quorlex {

namespace {

// Splits a word by a depth-first search over cut positions. mer_run_together sets up a Cutter on
// the stack; its cut tries part lengths and calls itself for the rest, while word_at verifies one
// part and writes it into the slot of the current depth. The verification context is shared by all
// these calls, so its result and stored form must be read before the next verification. Once the
// search reaches the end of the word, the parts are measured and joined.
constexpr std::size_t kMaxWord = 127;

bool in_list(const std::uint16_t *list, std::uint8_t byte, std::uint32_t language) {
    if (!mer_lang_valid(language))
        return false;
    const std::uint32_t codepage = mer_lang_table[language - 1].codepage;
    for (; *list; ++list) {
        std::uint8_t b = 0;
        // A code point that the language's code page lacks is passed over.
        if (mer_cp_byte(codepage, *list, &b) && b == byte)
            return true;
    }
    return false;
}

struct Cutter {
    mer_verify_ctx *ctx;
    const char *word;
    std::size_t n;
    // failed[i] says that the text from i to the end cannot be cut. This does not depend on the
    // parts before i, so it holds for every later branch.
    bool failed[kMaxWord + 1];
    std::size_t ends[kMaxWord + 1]; // end of each part
    char parts[kMaxWord + 1][MER_WORD_NATIVE];
    std::size_t count;

    // 1 when the part [from, from + len) is a word; its written form into out.
    bool word_at(std::size_t from, std::size_t len, char *out) {
        if (len >= MER_WORD_NATIVE)
            return false;
        char part[MER_WORD_NATIVE];
        std::memcpy(part, word + from, len);
        part[len] = 0;
        const std::uint32_t language = ctx->language;
        if (len == 1) {
            char lower[2];
            mer_lower_copy(lower, part, language);
            const std::uint8_t b = static_cast<std::uint8_t>(lower[0]);
            if (!in_list(mer_one_letter_words(language), b, language) &&
                !((ctx->flags & MER_VERIFY_VARIANTS) &&
                  in_list(mer_one_letter_variant_words(language), b, language)))
                return false;
        }
        std::uint32_t detail = 0;
        const int ok = mer_verify(part, ctx, &detail);
        // A one-letter part that passed the lists stands even when verification refuses it, and is
        // then copied as typed.
        if (!ok && len > 1)
            return false;
        if (ok && (ctx->result & MER_RESULT_FORM) && ctx->stored_form) {
            char normal[2 * MER_WORD_NATIVE];
            if (mer_word_normalize(part, normal, sizeof normal, language)) {
                // Only the text before a pair separator is turned into the written form. If that
                // comes out empty, the part is used as typed.
                char *sep = std::strchr(normal, MER_PAIR_SEPARATOR);
                if (sep)
                    *sep = 0;
                mer_written_form(normal, ctx->stored_form & 31, out, MER_WORD_NATIVE, language);
                if (out[0])
                    return true;
            }
        }
        mer_strcpy(out, part);
        return true;
    }

    bool cut(std::size_t from, std::size_t depth) {
        if (from == n) {
            count = depth;
            return true;
        }
        if (failed[from])
            return false;
        // For thenew, with then, the and new accepted, then is tried first; ew cannot be cut, so
        // failed[4] is set. The loop goes on to the, and new completes the split with two parts.
        for (std::size_t len = n - from; len >= 1; --len) {
            if (from == 0 && len == n)
                continue; // the whole word is no split
            if (!word_at(from, len, parts[depth]))
                continue;
            ends[depth] = from + len;
            if (cut(from + len, depth + 1))
                return true;
        }
        failed[from] = true;
        return false;
    }
};

} // namespace

int mer_run_together(const char *word, mer_verify_ctx *ctx, char *out, std::size_t capacity,
                     std::uint32_t *words) {
    if (!word || !ctx || !out || capacity == 0)
        return 0;
    out[0] = 0;
    const std::size_t n = mer_strlen(word);
    if (n < 2 || n > kMaxWord)
        return 0;
    static_assert(sizeof(Cutter) < 16384, "the cutter lives on the stack");
    Cutter c;
    c.ctx = ctx;
    c.word = word;
    c.n = n;
    c.count = 0;
    // parts needs no clearing, because a slot is filled before the search goes deeper and only the
    // first count slots are read.
    std::memset(c.failed, 0, sizeof c.failed);
    if (!c.cut(0, 0) || c.count < 2)
        return 0;
    std::size_t len = 0;
    for (std::size_t i = 0; i < c.count; ++i)
        len += mer_strlen(c.parts[i]) + (i ? 1 : 0);
    // Written forms can differ in length from the typed parts, so the parts themselves are
    // measured. The and new need 3 + 1 + 3 bytes and the terminator, a capacity of at least 8.
    if (len + 1 > capacity)
        return 0;
    char *p = out;
    for (std::size_t i = 0; i < c.count; ++i) {
        if (i)
            *p++ = ' ';
        p = mer_stpcpy(p, c.parts[i]);
    }
    if (words)
        *words = static_cast<std::uint32_t>(c.count);
    return 1;
}

} // namespace quorlex
