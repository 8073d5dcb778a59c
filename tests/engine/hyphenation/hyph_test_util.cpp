#include "hyph_test_util.h"

#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace quorlex::test {

const char *const kEnglishPatterns = "/usr/share/hyphen/hyph_en_US.dic";
const char *const kEnglishWords = "/usr/share/dict/american-english";

namespace {

// Low byte first: 1024 in two bytes is 0x00, 0x04. Higher bytes that don't fit the width are cut
// off.
void put(std::vector<uint8_t> &out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void build_table(const std::vector<TestBucket> &buckets, std::vector<uint8_t> &index,
                 std::vector<std::vector<uint8_t>> &texts, uint64_t &text_size,
                 uint64_t &index_size) {
    std::vector<uint8_t> pairs, seconds;
    for (const auto &b : buckets) {
        // Buckets with the same first symbol must stand together: the keys ab, ac, bd give the
        // pairs a 2, b 1 and the second symbols b, c, d.
        if (pairs.empty() || pairs[pairs.size() - 2] != b.first) {
            pairs.push_back(b.first);
            pairs.push_back(0);
        }
        ++pairs.back();
        seconds.push_back(b.second);
        std::vector<uint8_t> t = b.symbols;
        t.push_back(0);
        text_size += t.size();
        texts.push_back(t);
    }
    // Taken before the second symbols are added, so it counts the pairs alone.
    index_size = pairs.size();
    index = pairs;
    index.insert(index.end(), seconds.begin(), seconds.end());
}

} // namespace

TestLayout MakeLayout(uint8_t version, uint8_t language, const std::vector<TestBucket> &primary,
                      const std::vector<TestBucket> &secondary, uint16_t block_size) {
    TestLayout l;
    l.head[0] = version;
    l.head[1] = language;
    l.block_size = block_size;
    for (int b = 0; b < 256; ++b)
        l.symbols_a[b] = static_cast<uint8_t>(b);
    build_table(primary, l.index1, l.texts1, l.sizes[1], l.sizes[2]);
    build_table(secondary, l.index2, l.texts2, l.sizes[4], l.sizes[5]);
    l.sizes[0] = primary.size();
    l.sizes[3] = secondary.size();
    const int w = version == 6 ? 2 : 4;
    const uint32_t bs = version == 8 ? block_size : 1024;
    // First byte after the index tables. Version 8 with one primary bucket: 6 + 8 + 36 + 512 + 4 +
    // 3 = 569. Records and strings are empty at this point and not counted.
    uint64_t at = 6 + (version == 8 ? 8 : 0) + 9 * w + 512 + l.sizes[0] * w + l.index1.size();
    if (l.sizes[3])
        at += l.sizes[3] * w + l.index2.size();
    for (auto *pair : {&l.texts1, &l.texts2}) {
        auto &offsets = pair == &l.texts1 ? l.offsets1 : l.offsets2;
        for (const auto &t : *pair) {
            // A text that would cross a block boundary starts in the next block: with 1024-byte
            // blocks, 8 bytes due at 1020 move to 1024.
            if (at % bs + t.size() > bs)
                at = (at / bs + 1) * bs;
            offsets.push_back(at);
            at += t.size();
        }
    }
    l.file_size = (at + bs - 1) / bs * bs;
    return l;
}

std::vector<uint8_t> Serialize(const TestLayout &l) {
    const int w = l.head[0] == 6 ? 2 : 4;
    std::vector<uint8_t> out(l.head, l.head + 6);
    if (l.head[0] == 8) {
        put(out, l.block_size, 2);
        put(out, 0, 6);
    }
    for (uint64_t s : l.sizes)
        put(out, s, w);
    out.insert(out.end(), l.symbols_a, l.symbols_a + 256);
    out.insert(out.end(), l.symbols_b, l.symbols_b + 256);
    for (uint64_t o : l.offsets1)
        put(out, o, w);
    out.insert(out.end(), l.index1.begin(), l.index1.end());
    // Follows the stored count and not the vectors, like the same test in MakeLayout.
    if (l.sizes[3]) {
        for (uint64_t o : l.offsets2)
            put(out, o, w);
        out.insert(out.end(), l.index2.begin(), l.index2.end());
    }
    out.insert(out.end(), l.records.begin(), l.records.end());
    out.insert(out.end(), l.strings.begin(), l.strings.end());
    // A file_size below the bytes already written doesn't cut them off.
    size_t size = l.file_size > out.size() ? l.file_size : out.size();
    out.resize(size, 0);
    for (auto *pair : {&l.texts1, &l.texts2}) {
        const auto &offsets = pair == &l.texts1 ? l.offsets1 : l.offsets2;
        for (size_t i = 0; i < pair->size() && i < offsets.size(); ++i) {
            const auto &t = (*pair)[i];
            // An offset moved past the end makes the file longer, so the copy stays inside the
            // buffer.
            if (offsets[i] + t.size() > out.size())
                out.resize(offsets[i] + t.size(), 0);
            std::copy(t.begin(), t.end(), out.begin() + static_cast<long>(offsets[i]));
        }
    }
    return out;
}

HyphPtr OpenBytes(const std::vector<uint8_t> &bytes, uint32_t *status) {
    return HyphPtr(mer_hyphopen_memory(bytes.data(), bytes.size(), 0, status));
}

bool RunMkhyp(const std::string &args, std::string *report) {
    TempDir dir;
    const std::string out = dir.file("report.txt");
    // The arguments reach the shell unquoted. Error output goes into the same report, which is
    // read back even when the tool fails.
    const std::string cmd = ToolPath("mkhyp") + " " + args + " > " + out + " 2>&1";
    const int rc = std::system(cmd.c_str());
    if (report) {
        std::ifstream in(out);
        std::ostringstream s;
        s << in.rdbuf();
        *report = s.str();
    }
    return rc == 0;
}

HyphPtr CompileAndOpen(const std::string &args, const std::string &dic, const std::string &hyp,
                       std::string &report) {
    if (!RunMkhyp(args + " " + dic + " " + hyp, &report))
        return nullptr;
    uint32_t status = 99;
    HyphPtr h(mer_hyphopen(hyp.c_str(), 0, &status));
    if (!h)
        report += "open status " + std::to_string(status);
    return h;
}

} // namespace quorlex::test
