/*
 * Builds phonetic and thesaurus files with the project's command-line tools, opens them together
 * and turns a lookup into plain strings. The phonetic data must be made first, since both mkths
 * and the opening of a thesaurus work with it. Look copies what the thesaurus returns, so its
 * result can be compared after later lookups.
 */
#include "ThesaurusFixture.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace quorlex::test {

std::string MakeEnglishPhonetics(const TempDir &dir) {
    const std::string out = dir.file("en.phon");
    RunTool("mkphon", std::string(QUORLEX_SOURCE_DIR) + "/tools/mkphon/english.rules " + out);
    return out;
}

int RunMkths(const std::string &args, std::string *output) {
    const std::string cmd = "'" + ToolPath("mkths") + "' " + args + " 2>&1";
    std::FILE *p = popen(cmd.c_str(), "r");
    if (!p)
        return -1;
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        text.append(buf, n);
    const int status = pclose(p);
    if (output)
        *output = text;
    // A tool that a signal ended gives -1, the same as a pipe that could not be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

OpenThesaurus::OpenThesaurus(const std::string &phon_path, const std::string &ths_path, int buffers,
                             int slots) {
    phon = mer_phon_alloc(phon_path.c_str(), 0, &status);
    cache = mer_cache_create(buffers, slots);
    // Without phonetic data or a cache thes stays null, so tests check it before any lookup.
    if (phon && cache)
        thes = mer_thesopen(ths_path.c_str(), 0, cache, phon, &status);
}

OpenThesaurus::~OpenThesaurus() {
    // The thesaurus was opened over the cache and the phonetic data, so it is closed before they
    // are freed.
    mer_thesclose(thes);
    mer_cache_free(cache);
    mer_phon_free(phon);
}

LookupText Look(mer_thes *thes, const std::string &word) {
    LookupText out;
    out.count = mer_thes_lookup(word.c_str(), thes);
    out.own = mer_thes_own_meanings(thes);
    // Meanings are numbered from 1, so meaning i lands at index i - 1 of the vectors.
    for (std::uint32_t i = 1; i <= out.count; ++i) {
        const char *label = nullptr, *text = nullptr, *extra = nullptr;
        mer_thes_meaning(i, &label, &text, &extra, thes);
        out.labels.push_back(label ? label : "(null)");
        out.texts.push_back(text ? text : "(null)");
        out.extras.push_back(extra ? extra : "(null)");
        std::vector<std::vector<std::string>> lists;
        for (std::uint32_t k = 0; k < MER_THES_RELATIONS; ++k) {
            std::vector<std::string> list;
            // A null list counts as empty, which keeps the relation indexes aligned.
            for (char **l = mer_thes_list(i, k, thes); l && *l; ++l)
                list.push_back(*l);
            lists.push_back(list);
        }
        out.lists.push_back(lists);
    }
    return out;
}

std::vector<std::uint8_t> ReadByteVector(const std::string &path) {
    const std::string bytes = ReadBytes(path);
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

void WriteBytes(const std::string &path, const std::vector<std::uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

} // namespace quorlex::test
