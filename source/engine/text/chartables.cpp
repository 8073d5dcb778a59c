/*
 * Finds the fixed byte tables of a language or code page, and uses them to lower-case words and to
 * compose letters from ASCII mnemonics. Languages and code pages are numbered from 1 but the
 * tables are indexed from 0, so a number is checked before 1 is subtracted. Letter tables are
 * reached through the language's code page; the character table and accent kind are reached from
 * the language itself. Without a table, the two text functions copy bytes unchanged.
 */
#include "engine/text/chartables.h"

#include "engine/base/languages.h"
#include "engine/text/chartables_data.h"

namespace quorlex {

namespace {

// Index 0-9 of the language's code page, -1 for an invalid language.
int page_index(uint32_t language) {
    uint32_t cp = mer_lang_codepage(language);
    return cp >= 1 && cp <= chartables::kCodePages ? static_cast<int>(cp - 1) : -1;
}

const uint8_t *by_page(const uint8_t (*tables)[256], uint32_t codepage) {
    return codepage >= 1 && codepage <= chartables::kCodePages ? tables[codepage - 1] : nullptr;
}

const uint8_t *by_language(const uint8_t (*tables)[256], uint32_t language) {
    int i = page_index(language);
    return i < 0 ? nullptr : tables[i];
}

} // namespace

const uint8_t *mer_cp_classtab(uint32_t language) {
    return by_language(chartables::kClass, language);
}
const uint8_t *mer_cp_lowertab(uint32_t language) {
    return by_language(chartables::kLower, language);
}
const uint8_t *mer_cp_basetab(uint32_t language) {
    return by_language(chartables::kBase, language);
}
const uint8_t *mer_cp_uppertab(uint32_t language) {
    return by_language(chartables::kUpper, language);
}

const uint8_t *mer_codepage_classtab(uint32_t codepage) {
    return by_page(chartables::kClass, codepage);
}
const uint8_t *mer_codepage_lowertab(uint32_t codepage) {
    return by_page(chartables::kLower, codepage);
}
const uint8_t *mer_codepage_basetab(uint32_t codepage) {
    return by_page(chartables::kBase, codepage);
}
const uint8_t *mer_codepage_uppertab(uint32_t codepage) {
    return by_page(chartables::kUpper, codepage);
}

const uint8_t *mer_lang_chartab(uint32_t language) {
    if (!mer_lang_valid(language))
        return nullptr;
    // Languages can share a table, so the language gives a row number and the row gives the table.
    // A row past the table count gives null.
    uint32_t row = chartables::kLangTableRow[language - 1];
    return row < chartables::kLangTableCount ? chartables::kLangTables[row] : nullptr;
}

uint32_t mer_lang_accent_kind(uint32_t language) {
    return mer_lang_valid(language) ? chartables::kAccentKind[language - 1] : 0;
}

void mer_lower_copy(char *out, const char *word, uint32_t language) {
    if (!out || !word)
        return;
    const uint8_t *lower = mer_cp_lowertab(language);
    size_t i = 0;
    for (;; ++i) {
        uint8_t c = static_cast<uint8_t>(word[i]);
        // The terminating 0 goes through the table too, so the table must map 0 to 0. The end test
        // uses the source byte read earlier, which lets out and word be the same buffer.
        out[i] = static_cast<char>(lower ? lower[c] : c);
        if (c == 0)
            break;
    }
}

const mer_compose_table *mer_codepage_composetab(uint32_t codepage) {
    return codepage >= 1 && codepage <= chartables::kCodePages ? &chartables::kCompose[codepage - 1]
                                                               : nullptr;
}

uint32_t mer_mnemonic_compose(char *out, const char *text, uint32_t language, uint8_t *flags) {
    if (!out)
        return 0;
    if (!text) {
        out[0] = 0;
        return 0;
    }
    const mer_compose_table *table = mer_codepage_composetab(mer_lang_codepage(language));
    uint32_t high = 0;
    size_t in = 0, o = 0;
    for (;;) {
        uint8_t c = static_cast<uint8_t>(text[in]);
        if (c == 0)
            break;
        uint8_t next = static_cast<uint8_t>(text[in + 1]);
        uint8_t result = c;
        size_t used = 1;
        if (table && next != 0) {
            if (c == table->escape) {
                result = next;
                used = 2;
            } else if (c < 128 && next < 128 && (table->ascii_class[c] & MER_COMPOSE_BASE) &&
                       (table->ascii_class[next] & MER_COMPOSE_MARK)) {
                uint32_t b = table->ascii_class[c] & 0x3F;
                uint32_t m = table->ascii_class[next] & 0x3F;
                if (b < table->base_count && m < table->mark_count) {
                    // One row per base letter, one column per mark: with 5 marks, base 2 and mark
                    // 3 read cell 2 * 5 + 3 = 13. A 0 cell means the pair does not combine; the
                    // base is copied alone and the mark is examined next as a byte of its own.
                    uint8_t composed = table->matrix[b * table->mark_count + m];
                    if (composed != 0) {
                        result = composed;
                        used = 2;
                    }
                }
            }
        }
        out[o] = static_cast<char>(result);
        if (flags)
            flags[o] = static_cast<uint8_t>(used);
        if (result >= 128)
            ++high;
        // The output grows by 1 while the input advances by 1 or 2, so writing never overtakes
        // reading. mer_suffix_table_prepare relies on this when it passes one buffer as both text
        // and out.
        ++o;
        in += used;
    }
    out[o] = 0;
    return high;
}

} // namespace quorlex
