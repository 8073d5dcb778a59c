// Helpers that the word-list tests share: whole files read and written as bytes, phonetic
// data without tables and a page cache that free themselves.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"

namespace quorlex::test {

inline std::vector<unsigned char> ReadFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string &path, const std::vector<unsigned char> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Phonetic data without tables, of a given language (what a clam needs to key its words).
struct Phon {
    explicit Phon(std::uint8_t language) {
        std::uint32_t status = 0;
        phon = mer_phon_default(&status);
        phon->language = language;
    }
    ~Phon() { mer_phon_free(phon); }
    Phon(const Phon &) = delete;
    Phon &operator=(const Phon &) = delete;
    mer_phon *phon;
};

struct Cache {
    Cache(int buffers, int slots) : cache(mer_cache_create(buffers, slots)) {}
    ~Cache() { mer_cache_free(cache); }
    Cache(const Cache &) = delete;
    Cache &operator=(const Cache &) = delete;
    mer_cache *cache;
};

} // namespace quorlex::test
