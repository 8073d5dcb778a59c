/*
 * Opens main lexicons and gives each the lookup and visit hooks of its language. The two path
 * opens differ in how the path is encoded; both preset the status, open the file and pass the
 * stream to mer_lex_open_stream. That function takes the language from the phonetic data, finds
 * the hooks in a fixed table and leaves the reading to mer_lex_open_file.
 */
#include "engine/rules/language_lexicon.h"

#include "engine/base/file.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/lexicon/morphology.h"
#include "engine/rules/italian.h"
#include "engine/rules/spanish_clitics.h"

namespace quorlex {

namespace {

constexpr mer_lex_hooks kSpanish = {mer_es_lookup, mer_es_visit};
constexpr mer_lex_hooks kItalian = {mer_it_lookup, mer_it_visit};
constexpr mer_lex_hooks kPortuguese = {mer_pt_lookup, mer_pt_visit};

struct LanguageHooks {
    std::uint32_t language;
    const mer_lex_hooks *hooks;
};

constexpr LanguageHooks kLanguageHooks[] = {
    {MER_SPANISH, &kSpanish},
    {MER_ITALIAN, &kItalian},
    {MER_PORTUGUESE, &kPortuguese},
    {MER_BRAZILIAN, &kPortuguese},
};

} // namespace

// A linear search; a language outside the table gets null. Brazilian shares the Portuguese hooks.
const mer_lex_hooks *mer_lex_hooks_for(std::uint32_t language) {
    for (const auto &h : kLanguageHooks)
        if (h.language == language)
            return h.hooks;
    return nullptr;
}

mer_lex *mer_lex_open_stream(std::FILE *file, std::uint32_t start_block, mer_cache *cache,
                             const mer_phon *phon, std::uint32_t *status) {
    // A lexicon opens only with the phonetic data of its own language.
    return mer_lex_open_file(file, start_block, cache, phon,
                             phon ? mer_lex_hooks_for(phon->language) : nullptr, status);
}

mer_lex *mer_u_lexopen(const std::uint16_t *path, std::uint32_t start_block, mer_cache *cache,
                       const mer_phon *phon, std::uint32_t *status) {
    // Callers may pass no status; the local one lets the code below write through the pointer
    // unchecked.
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    return mer_lex_open_stream(path ? mer_fopen_u(path, MER_OPEN_READ) : nullptr, start_block,
                               cache, phon, status);
}

mer_lex *mer_lexopen(const char *path, std::uint32_t start_block, mer_cache *cache,
                     const mer_phon *phon, std::uint32_t *status) {
    std::uint32_t dummy;
    if (!status)
        status = &dummy;
    *status = MER_OK;
    return mer_lex_open_stream(path ? mer_fopen(path, MER_OPEN_READ) : nullptr, start_block, cache,
                               phon, status);
}

} // namespace quorlex
