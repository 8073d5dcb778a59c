// The morphology table of a main lexicon: suffixes that inflected forms add to a stem, allowed
// per word class, and the endings that may follow them. It lets a lexicon that stores stems
// recognise inflected forms, and lets correction propose them.
// Concurrency: A morphology table is read-only after its load: any threads at once, each with its
// own cursor.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorlex {

struct mer_lex;
struct mer_lex_cursor;
struct mer_phon_sim;

struct mer_morph {
    std::uint16_t f1;   // suffixes (first list) and their letter codes (second list)
    std::uint16_t f2;   // endings (third list) and their letter codes (fourth list)
    std::uint8_t rows;  // H
    std::uint8_t width; // W
    std::uint8_t max_groups;
    std::uint8_t max_cuts;
    std::uint8_t g1;
    std::uint8_t g2;
    std::uint8_t percent;
    std::uint8_t min_entry;
    std::uint8_t *data; // the table data (size bytes)
    std::uint32_t size;
    const std::uint8_t *bitmaps;       // rows x width
    const std::uint8_t **suffix;       // f1
    const std::uint8_t **suffix_codes; // f1
    std::uint8_t *suffix_len;          // f1
    const std::uint8_t **ending;       // f2
    const std::uint8_t **ending_codes; // f2
    std::uint8_t *ending_len;          // f2
};

// Loads the table from the block `block` of the lexicon's file. Status as for the lexicon.
mer_morph *mer_morph_load(mer_lex *lex, std::uint32_t block, std::uint32_t *status);
// Parses a table from the bytes of its first block and the data (used by the loader and tests).
mer_morph *mer_morph_parse(const std::uint8_t *head, std::size_t head_size, std::uint32_t *status);
void mer_morph_free(mer_morph *morph);

// 1 when suffix `index` is allowed for the word class (with or without its top bit).
int mer_morph_allows(const mer_morph *morph, std::uint32_t word_class, std::uint32_t index);

// Stem lookup: 1 when the word or a stem of it is accepted (attributes in the handle).
int mer_morph_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags);
// Candidate visit with the morphology table.
void mer_morph_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                     mer_lex_cursor *cur, mer_phon_sim *sim);

// The Portuguese and Brazilian enclitic lookup and visitor (languages 11 and 12).
int mer_pt_lookup(mer_lex_cursor *cur, const std::uint8_t *word, std::uint32_t flags);
void mer_pt_visit(const std::uint8_t *word, std::uint32_t kind, const std::uint8_t group[2],
                  mer_lex_cursor *cur, mer_phon_sim *sim);

} // namespace quorlex
