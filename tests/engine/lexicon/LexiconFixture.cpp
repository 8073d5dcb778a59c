/*
 * Prepares what the lexicon tests work on: paths, word lists, code page strings and opened engine
 * objects. A list word passes from UTF-8 through 16-bit units to the code page of a language. The
 * phonetic data and the page cache must exist before the lexicon opened on them, and they are
 * released after it.
 */
#include "LexiconFixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/base/utf8.h"
#include "engine/rules/language_lexicon.h"
#include "engine/text/codepage.h"
#include "support/TestSupport.h"

namespace quorlex::test {

std::string RulesPath(const std::string &name) {
    return std::string(QUORLEX_SOURCE_DIR) + "/tools/mkphon/" + name;
}

std::vector<std::string> AmericanWords() {
    std::vector<std::string> words;
    std::ifstream in("/usr/share/dict/american-english");
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            words.push_back(line);
    return words;
}

std::string ToCodePage(const std::string &utf8, std::uint32_t language) {
    std::uint16_t u[256];
    auto token = mer_cfconv_acquire();
    mer_utf8_to_u(u, 256, utf8.c_str(), utf8.size(), token);
    mer_cfconv_release(token);
    char out[256];
    int cut = 0;
    // An error return and a cut result both give the empty string, so callers test for one kind of
    // failure.
    if (mer_u_to_cp(out, u, sizeof out, &cut, language) || cut)
        return "";
    return out;
}

OpenLexicon::OpenLexicon(const std::string &phon_path, const std::string &lex_path, int buffers,
                         int slots) {
    phon = mer_phon_alloc(phon_path.c_str(), 0, &status);
    cache = mer_cache_create(buffers, slots);
    // When either earlier step fails, lex stays null.
    if (phon && cache)
        lex = mer_lexopen(lex_path.c_str(), 0, cache, phon, &status);
    mer_lex_cursor_init(&cur, lex);
}

OpenLexicon::~OpenLexicon() {
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

std::string CurrentWord(const mer_lex_cursor *cur) {
    std::uint8_t w[256];
    mer_lex_word(cur, w, sizeof w);
    return reinterpret_cast<char *>(w);
}

} // namespace quorlex::test
