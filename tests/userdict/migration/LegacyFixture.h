#pragma once
// Fixtures of legacy user dictionaries, made at test time: phonetic data written by mkphon from
// a small rule file, and clam files written by the engine itself.

#include "LM_UniString.h"
#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/wordlists/clam.h"
#include "support/TestSupport.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlex::test {

// Phonetic data of an engine language for a legacy folder code: every letter its own code, no
// sound rules, one phonetic group (enough to key a clam's words).
inline void WriteLegacyPhoneticData(const std::string &dataFolder, const std::string &code,
                                    const std::string &language) {
    TempDir work;
    WriteLines(work.file("rules"), {"version 2", "language " + language,
                                    "letters abcdefghijklmnopqrstuvwxyz\xC3\xA4\xC3\xB6\xC3\xBC"
                                    "\xC3\x9F",
                                    "groups 0"});
    std::filesystem::create_directories(dataFolder);
    const std::string out = dataFolder + "/" + code + "phon.env";
    if (!RunTool("mkphon", "'" + work.file("rules") + "' '" + out + "'"))
        throw std::runtime_error("mkphon failed for " + out);
}

// A clam file of the phonetic data's language holding the words (UTF-8; the engine's pair
// byte 8 and hyphen marks 4 to 6 pass through), written by the engine.
inline void WriteLegacyClam(const std::string &path, const std::string &phoneticFile,
                            const std::vector<std::string> &words) {
    std::uint32_t status = 0;
    mer_phon *phon = mer_phon_alloc(phoneticFile.c_str(), 0, &status);
    if (!phon || status)
        throw std::runtime_error("cannot load " + phoneticFile);
    mer_cache *cache = mer_cache_create(5, 10);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    mer_clam *clam =
        mer_multi_clamopen(path.c_str(), nullptr, MER_CLAM_CREATE, cache, phon, 0, &status);
    bool added = clam && status == 0;
    for (const std::string &word : words) {
        const LM_UniString units(word);
        char native[MER_CLAM_KEY_MAX + 1];
        mer_u_to_cp(native, units.c_str(), sizeof native, nullptr, phon->language);
        added = added && mer_clam_add(native, clam) == 1;
    }
    const bool closed = clam && mer_clamclose(clam) == 1;
    mer_cache_free(cache);
    mer_phon_free(phon);
    if (!added || !closed)
        throw std::runtime_error("cannot write " + path);
}

} // namespace quorlex::test
