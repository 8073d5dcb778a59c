// The compound lookup of a main lexicon: the decomposition of a word into parts that the
// lexicon knows, with the stem lookup of its morphology table when it has one.
#include "engine/rules/lexicon_compound.h"

#include <cstring>

#include "engine/lexicon/lexicon.h"
#include "engine/rules/compound.h"

namespace quorlex {

namespace {

// Value of the entry the lexicon stands on as the decomposition reads it: its first form
// attribute in the low five bits and the low three bits of its word class as the part class
// in bits 5-7.
std::uint32_t part_value(const mer_lex_cursor *cur) {
    std::uint32_t form = cur->attr_len ? cur->attrs[0] & 31u : 1u;
    if (!form)
        form = 1;
    const std::uint32_t part_class = (cur->word_class & 127u) & 7u;
    return form | part_class << 5;
}

// Find of the morphology lexicons: the lexicon's checked lookup (the stem lookup).
std::uint32_t morph_find(const char *text, void *context) {
    auto *cur = static_cast<mer_lex_cursor *>(context);
    if (!mer_lex_checked_lookup(cur, reinterpret_cast<const std::uint8_t *>(text), 1,
                                MER_LOOKUP_EXACT))
        return 0;
    return part_value(cur);
}

// Part lookup of the plain lexicons: the longest prefix of at least min_length bytes that the
// word lookup finds; its value when it is the whole text.
std::uint32_t plain_part(const char *text, void *context, std::uint32_t min_length,
                         std::uint32_t *found_length, std::uint8_t *bits) {
    auto *cur = static_cast<mer_lex_cursor *>(context);
    if (found_length)
        *found_length = 0;
    if (!cur || !text)
        return 0;
    const std::size_t n = std::strlen(text);
    if (n >= MER_COMPOUND_MARKS || n < min_length || n == 0)
        return 0;
    std::uint8_t buf[MER_COMPOUND_MARKS];
    std::memcpy(buf, text, n + 1);
    const std::uint32_t saved = cur->mode;
    cur->mode = MER_LOOKUP_EXACT;
    std::uint32_t result = 0;
    for (std::size_t len = n; len >= min_length && len > 0; --len) {
        buf[len] = 0;
        if (!mer_lex_lookup(cur, buf, 1))
            continue;
        if (found_length)
            *found_length = static_cast<std::uint32_t>(len);
        if (bits)
            bits[(len - 1) >> 3] =
                static_cast<std::uint8_t>(bits[(len - 1) >> 3] | 1u << ((len - 1) & 7));
        if (len == n)
            result = part_value(cur);
        break;
    }
    cur->mode = saved;
    return result;
}

} // namespace

int mer_lex_compound(const std::uint8_t *word, void *handle, std::uint32_t *value,
                     std::uint8_t *marks, std::uint32_t room) {
    if (value)
        *value = 0;
    const auto *lex = static_cast<const mer_lex *>(handle);
    if (!lex || !word || !marks || !mer_compound_supported(lex->language))
        return 0;
    // The decomposition's lookups walk a cursor of the caller's own.
    mer_lex_cursor cur;
    mer_lex_cursor_init(&cur, lex);
    mer_compound_ctx ctx;
    const int ready =
        lex->morph ? mer_compound_init_find(&ctx, lex->language, &cur, morph_find, lex->name)
                   : mer_compound_init_lookup(&ctx, lex->language, &cur, plain_part, lex->name);
    if (!ready)
        return 0;
    return mer_compound_check(reinterpret_cast<const char *>(word), &ctx, value, marks, room);
}

} // namespace quorlex
