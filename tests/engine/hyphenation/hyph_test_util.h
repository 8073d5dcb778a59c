#pragma once
// Helpers of the hyphenation tests: a small writer of pattern files whose every field can be
// changed before the bytes are made (to build broken files on purpose), running mkhyp, and a
// handle that closes itself.

#include "engine/hyphenation/hyphenation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {

struct HyphCloser {
    void operator()(mer_hyph *h) const { mer_hyphclose(h); }
};
using HyphPtr = std::unique_ptr<mer_hyph, HyphCloser>;

// One bucket of a hand-made table: its two-symbol key and its symbol bytes (without the NUL).
// The writer's symbol tables map every byte to the symbol of the same value (and no pairs),
// so a bucket's bytes are its symbols: a header (shared + 1), value symbols
// (position << 3 | level), letters, the next header, ...
struct TestBucket {
    uint8_t first;
    uint8_t second;
    std::vector<uint8_t> symbols;
};

// Every field of a pattern file, filled consistently by MakeLayout and written as they stand
// by Serialize, so that a test can break exactly one of them.
struct TestLayout {
    uint8_t head[6] = {8, 1, 'H', 'Y', 0, 0}; // version, language, "HY", shared A, shared B
    uint16_t block_size = 1024;               // version 8 only
    uint64_t sizes[9] = {};                   // N1 T1 X1 N2 T2 X2 H S SC
    uint8_t symbols_a[256] = {};
    uint8_t symbols_b[256] = {};
    std::vector<uint64_t> offsets1, offsets2;
    std::vector<uint8_t> index1, index2; // pairs, then second symbols
    std::vector<uint8_t> records, strings;
    std::vector<std::vector<uint8_t>> texts1, texts2; // with their NULs
    size_t file_size = 0;
};

TestLayout MakeLayout(uint8_t version, uint8_t language, const std::vector<TestBucket> &primary,
                      const std::vector<TestBucket> &secondary = {}, uint16_t block_size = 1024);
std::vector<uint8_t> Serialize(const TestLayout &layout);

// Opens bytes as a pattern file.
HyphPtr OpenBytes(const std::vector<uint8_t> &bytes, uint32_t *status);

// Runs mkhyp with the arguments; its report goes to `report` when not null. True on success.
bool RunMkhyp(const std::string &args, std::string *report = nullptr);
// Compiles the pattern file with mkhyp (the arguments before the input) into hyp and opens the
// result; null when either fails, with mkhyp's report, or the open's status, in `report`.
HyphPtr CompileAndOpen(const std::string &args, const std::string &dic, const std::string &hyp,
                       std::string &report);

// The installed Debian en_US patterns and word list.
extern const char *const kEnglishPatterns;
extern const char *const kEnglishWords;

} // namespace quorlex::test
