/*
 * Turns word lists into dictionaries, puts them on a search path and runs one word through the
 * verifier, copying the answer into a plain Outcome. Words arrive as UTF-8: Utf16 converts them
 * first and Cp goes on to the code page of a language, so the caches and Verify work on code-page
 * text while UVerify hands over the UTF-16 text itself. A Path frees only itself, so the
 * dictionaries it points to have to live as long as it is searched.
 */
#include "VerifyFixture.h"

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "engine/base/utf8.h"
#include "engine/rules/language_lexicon.h"
#include "engine/text/codepage.h"

namespace quorlex::test {

std::vector<std::uint16_t> Utf16(const std::string &utf8) {
    // UTF-8 never needs more UTF-16 units than it has bytes, so the size is enough, and the zeros
    // left over end the text even when it is empty.
    std::vector<std::uint16_t> u(utf8.size() + 2, 0);
    auto token = mer_cfconv_acquire();
    mer_utf8_to_u(u.data(), u.size(), utf8.c_str(), utf8.size(), token);
    mer_cfconv_release(token);
    return u;
}

std::string Cp(const std::string &utf8, std::uint32_t language) {
    const std::vector<std::uint16_t> u = Utf16(utf8);
    char out[512];
    int cut = 0;
    // A word that the code page cannot hold, or that is cut at 512 bytes, becomes an empty word
    // instead of a shortened one.
    if (mer_u_to_cp(out, u.data(), sizeof out, &cut, language) || cut)
        return "";
    return out;
}

Cache::Cache(std::uint32_t language, const std::vector<std::string> &words) {
    cache = mer_wordcache_create(4096, 0, language);
    for (const std::string &w : words) {
        const std::string t = Cp(w, language);
        // A word listed twice is added once.
        if (!mer_wordcache_find(t.c_str(), cache))
            mer_wordcache_add(t.c_str(), cache);
    }
}
Cache::~Cache() { mer_wordcache_free(cache); }

MainLex::MainLex(const std::string &language, const std::string &letters,
                 const std::vector<std::string> &lines) {
    WriteLines(dir.file("rules"),
               {"version 2", "language " + language, "letters " + letters, "groups 0"});
    WriteLines(dir.file("words"), lines);
    // The second tool reads the phonetic file the first one writes, so the order is fixed. When
    // either fails all three handles stay null, which the tests check through lex.
    if (!RunTool("mkphon", "'" + dir.file("rules") + "' '" + dir.file("phon") + "'") ||
        !RunTool("mklex", "--phon '" + dir.file("phon") + "' '" + dir.file("words") + "' '" +
                              dir.file("lex") + "'"))
        return;
    std::uint32_t status = 0;
    phon = mer_phon_alloc(dir.file("phon").c_str(), 0, &status);
    cache = mer_cache_create(5, 10);
    if (phon && cache)
        lex = mer_lexopen(dir.file("lex").c_str(), 0, cache, phon, &status);
}
MainLex::~MainLex() {
    // The lexicon was opened over the cache and the phonetic data, so it is closed before them.
    mer_lexclose(lex);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

CoreLex::CoreLex(const std::string &language, const std::vector<std::string> &lines) {
    path = dir.file("clx");
    WriteLines(dir.file("words"), lines);
    if (!RunTool("mkclx", "--language " + language + " '" + dir.file("words") + "' '" + path + "'"))
        return;
    std::uint32_t status = 0;
    lex = mer_corelexopen(path.c_str(), 0, &status);
}
CoreLex::~CoreLex() { mer_corelexclose(lex); }

Path::Path(std::initializer_list<std::pair<void *, std::uint32_t>> items) {
    // The capacity is exactly the number of items, and an empty list gives a path of capacity 0.
    path = mer_searchpath_create(items.size());
    for (const auto &[handle, flags] : items)
        mer_searchpath_add(handle, 0, flags, path);
}
Path::~Path() { mer_searchpath_free(path); }

namespace {
Outcome Read(const mer_verify_ctx &ctx, int ok, std::uint32_t detail) {
    Outcome o;
    o.ok = ok;
    o.detail = detail;
    o.result = ctx.result;
    o.stored = ctx.stored_form;
    o.excluded = ctx.excluded;
    // The marks are copied in full because the context is a local of the caller and ends with it.
    o.marks.assign(ctx.marks, ctx.marks + MER_VERIFY_MARKS);
    return o;
}
} // namespace

Outcome Verify(mer_searchpath *path, std::uint32_t language, std::uint32_t flags,
               const std::string &utf8) {
    mer_verify_ctx ctx{};
    mer_verify_init(path, flags, language, &ctx);
    std::uint32_t detail = 0;
    const std::string w = Cp(utf8, language);
    const int ok = mer_verify(w.c_str(), &ctx, &detail);
    return Read(ctx, ok, detail);
}

Outcome UVerify(mer_searchpath *path, std::uint32_t language, std::uint32_t flags,
                const std::string &utf8) {
    mer_verify_ctx ctx{};
    mer_verify_init(path, flags, language, &ctx);
    std::uint32_t detail = 0;
    const std::vector<std::uint16_t> u = Utf16(utf8);
    const int ok = mer_u_verify(u.data(), &ctx, &detail);
    return Read(ctx, ok, detail);
}

} // namespace quorlex::test
