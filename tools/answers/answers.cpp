// answers: records the engine's answers on a word list, as a compact digest, so that a change
// that must not alter behaviour can be checked against the answers of the code before it.
//
//   answers [--block PASS:N] [--corrections N] [--source FILE]... DICTIONARY-FOLDER WORD-LIST
//     --block PASS:N    print the full answers of block N of a pass (verify, misspelt, correct,
//                       hyphenate) instead of the digest, to show what a changed block holds
//     --corrections N   how many misspellings are corrected (default 2000)
//     --source FILE     a file the dictionaries were made from; the digest records its hash
//                       (the word list's is always recorded), so that answers made from other
//                       data are told apart from changed answers
//
// The dictionary folder holds the English dictionaries that the demo data steps build
// (scripts/demo-data.d/lexicon and hyphenation): "usa.env" (mkphon), "usa.lex" (mklex),
// "usa.clx" (mkclx) and "usa37.hyp" (mkhyp). The word list is UTF-8, one word a line.
//
// Four passes, each over a fixed sequence of items:
//   verify     every word of the list, verified with the spelling service's flags
//   misspelt   a seeded set of one-edit misspellings (a letter left out, added, changed, or two
//              swapped), verified the same way
//   correct    the corrections of the first misspellings that verification refuses
//   hyphenate  the hyphenation marks of every word of the list
// The digest gives, per pass, its item count and a 64-bit FNV-1a hash for every block of
// items, plus the full answers of every 500th item, so that a difference can be shown.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/base/utf8.h"
#include "engine/correct/correct.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/lexicon/core_lexicon.h"
#include "engine/lexicon/lexicon.h"
#include "engine/lexicon/phonetic.h"
#include "engine/rules/language_lexicon.h"
#include "engine/text/codepage.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

constexpr std::size_t kMisspellings = 20000;
constexpr std::size_t kBlock = 1000;
constexpr std::size_t kCorrectBlock = 100;
constexpr std::size_t kSampleEvery = 500;
constexpr std::uint32_t kSeed = 4242;

std::string ToUtf8(const std::u16string &u) {
    std::vector<char> out(4 * u.size() + 4);
    auto token = mer_cfconv_acquire();
    mer_u_to_utf8(out.data(), out.size(), reinterpret_cast<const std::uint16_t *>(u.c_str()),
                  token);
    mer_cfconv_release(token);
    return out.data();
}

std::string ToUtf8(const std::uint16_t *u) {
    std::u16string s;
    while (*u)
        s.push_back(static_cast<char16_t>(*u++));
    return ToUtf8(s);
}

std::u16string ToUtf16(const std::string &utf8) {
    std::vector<std::uint16_t> u(utf8.size() + 2);
    auto token = mer_cfconv_acquire();
    const std::size_t n = mer_utf8_to_u(u.data(), u.size(), utf8.data(), utf8.size(), token);
    mer_cfconv_release(token);
    return std::u16string(u.begin(), u.begin() + n);
}

const std::uint16_t *Units(const std::u16string &w) {
    return reinterpret_cast<const std::uint16_t *>(w.c_str());
}

struct English {
    mer_phon *phon = nullptr;
    mer_cache *cache = nullptr;
    mer_lex *lex = nullptr;
    mer_corelex *core = nullptr;
    mer_hyph *hyph = nullptr;
    mer_searchpath *path = nullptr;

    bool Open(const std::string &folder) {
        std::uint32_t status = 0;
        phon = mer_phon_alloc((folder + "/usa.env").c_str(), 0, &status);
        cache = mer_cache_create(32, 64);
        if (!phon || !cache)
            return false;
        lex = mer_lexopen((folder + "/usa.lex").c_str(), 0, cache, phon, &status);
        core = mer_corelexopen((folder + "/usa.clx").c_str(), 0, &status);
        hyph = mer_hyphopen((folder + "/usa37.hyp").c_str(), 0, &status);
        path = mer_searchpath_create(2);
        return lex && core && hyph && path &&
               mer_searchpath_add(core, 0, MER_SEARCH_DEFAULT, path) &&
               mer_searchpath_add(lex, 0, MER_SEARCH_DEFAULT, path);
    }
    ~English() {
        mer_searchpath_free(path);
        mer_hyphclose(hyph);
        mer_corelexclose(core);
        mer_lexclose(lex);
        mer_cache_free(cache);
        mer_phon_free(phon);
    }
};

// The seeded misspellings: one edit of a word of three units or more.
std::vector<std::u16string> Misspellings(const std::vector<std::u16string> &words) {
    std::mt19937 rng(kSeed);
    std::vector<std::u16string> out;
    while (out.size() < kMisspellings) {
        std::u16string w = words[rng() % words.size()];
        if (w.size() < 3)
            continue;
        const std::size_t i = rng() % (w.size() - 1);
        const char16_t letter = static_cast<char16_t>(u'a' + rng() % 26);
        switch (rng() % 4) {
        case 0:
            w.erase(i, 1);
            break;
        case 1:
            w.insert(w.begin() + i, letter);
            break;
        case 2:
            w[i] = letter;
            break;
        default:
            std::swap(w[i], w[i + 1]);
        }
        out.push_back(w);
    }
    return out;
}

std::string Verify(const std::u16string &w, mer_verify_ctx *ctx) {
    if (w.size() >= MER_WORD_NATIVE)
        return "long";
    std::uint32_t detail = 0;
    const int found = mer_u_verify(Units(w), ctx, &detail);
    return std::to_string(found) + " " + std::to_string(detail) + " " +
           std::to_string(ctx->result) + " " + std::to_string(ctx->stored_form) + " " +
           std::to_string(ctx->excluded);
}

std::string Correct(const std::u16string &w, mer_correct_ctx *ctx) {
    std::uint16_t **list = mer_u_correct(Units(w), ctx, 0);
    if (!list)
        return "null";
    std::string out;
    for (std::size_t i = 0; list[i]; ++i)
        out += (i ? "|" : "") + ToUtf8(list[i]);
    return out;
}

std::string Hyphenate(const std::u16string &w, mer_hyph *hyph) {
    char native[MER_WORD_NATIVE];
    int cut = 0;
    if (mer_u_to_cp(native, Units(w), sizeof native, &cut, MER_ENGLISH) || cut)
        return "-";
    std::uint8_t marks[MER_HYPH_MARKS] = {0};
    const int count = mer_hyphenate(native, marks, hyph);
    std::string out = std::to_string(count) + " ";
    static const char kHex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < std::strlen(native); ++i) {
        out.push_back(kHex[marks[i] >> 4]);
        out.push_back(kHex[marks[i] & MER_HYPH_GRADE_MASK]);
    }
    return out;
}

constexpr std::uint64_t kFnvBasis = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Fnv(std::uint64_t h, const std::string &s) {
    for (unsigned char c : s) {
        h ^= c;
        h *= kFnvPrime;
    }
    h ^= '\n';
    return h * kFnvPrime;
}

std::string Hex(std::uint64_t h) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// The hash of a whole file, or an empty text when it cannot be read.
std::string FileHash(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "";
    std::uint64_t h = kFnvBasis;
    for (char c; in.get(c);) {
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return Hex(h);
}

std::string BaseName(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One pass: its items and their answers, written as a digest or as one full block.
struct Pass {
    std::string name;
    std::size_t block;
    std::vector<std::u16string> items;
    std::vector<std::string> answers;

    void Digest(std::ostream &out) const {
        out << "count " << name << " " << items.size() << "\n";
        for (std::size_t b = 0; b * block < items.size(); ++b) {
            std::uint64_t h = kFnvBasis;
            for (std::size_t i = b * block; i < items.size() && i < (b + 1) * block; ++i)
                h = Fnv(Fnv(h, ToUtf8(items[i])), answers[i]);
            out << "block " << name << " " << b << " " << Hex(h) << "\n";
        }
        for (std::size_t i = 0; i < items.size(); i += kSampleEvery)
            out << "sample " << name << " " << i << " " << ToUtf8(items[i]) << "\t" << answers[i]
                << "\n";
    }
    void Block(std::ostream &out, std::size_t b) const {
        for (std::size_t i = b * block; i < items.size() && i < (b + 1) * block; ++i)
            out << name << " " << i << " " << ToUtf8(items[i]) << "\t" << answers[i] << "\n";
    }
};

void Usage() {
    std::cerr << "usage: answers [--block PASS:N] [--corrections N] [--source FILE]... "
                 "DICTIONARY-FOLDER WORD-LIST\n";
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args;
    std::string block_pass;
    std::size_t block_number = 0;
    std::size_t corrections = 2000;
    std::vector<std::string> sources;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--block" && i + 1 < argc) {
            const std::string b = argv[++i];
            const auto colon = b.find(':');
            if (colon == std::string::npos) {
                Usage();
                return 2;
            }
            block_pass = b.substr(0, colon);
            block_number = std::stoul(b.substr(colon + 1));
        } else if (a == "--corrections" && i + 1 < argc) {
            corrections = std::stoul(argv[++i]);
        } else if (a == "--source" && i + 1 < argc) {
            sources.push_back(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2) {
        Usage();
        return 2;
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        std::cerr << "answers: cannot read " << args[1] << "\n";
        return 1;
    }
    std::vector<std::u16string> words;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            words.push_back(ToUtf16(line));
    if (words.empty()) {
        std::cerr << "answers: no words in " << args[1] << "\n";
        return 1;
    }
    English english;
    if (!english.Open(args[0])) {
        std::cerr << "answers: cannot open the English dictionaries in " << args[0] << "\n";
        return 1;
    }
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    mer_verify_init(english.path, MER_VERIFY_SPELLING, MER_ENGLISH, &vctx);
    mer_correct_ctx cctx;
    std::memset(&cctx, 0, sizeof cctx);
    if (mer_correct_init(english.path, MER_CORRECT_ALL, MER_ENGLISH, &cctx) == 0) {
        std::cerr << "answers: no memory\n";
        return 1;
    }

    std::vector<Pass> passes = {{"verify", kBlock, words, {}},
                                {"misspelt", kBlock, Misspellings(words), {}},
                                {"correct", kCorrectBlock, {}, {}},
                                {"hyphenate", kBlock, words, {}}};
    for (const auto &w : passes[0].items)
        passes[0].answers.push_back(Verify(w, &vctx));
    for (const auto &w : passes[1].items) {
        passes[1].answers.push_back(Verify(w, &vctx));
        if (passes[2].items.size() < corrections && passes[1].answers.back()[0] == '0')
            passes[2].items.push_back(w);
    }
    for (const auto &w : passes[2].items)
        passes[2].answers.push_back(Correct(w, &cctx));
    for (const auto &w : passes[3].items)
        passes[3].answers.push_back(Hyphenate(w, english.hyph));
    mer_correct_free(&cctx);

    if (!block_pass.empty()) {
        for (const auto &p : passes)
            if (p.name == block_pass) {
                p.Block(std::cout, block_number);
                return 0;
            }
        std::cerr << "answers: no pass " << block_pass << "\n";
        return 2;
    }
    std::cout << "# The engine's answers on " << args[1] << ", made by tools/answers.\n";
    sources.insert(sources.begin(), args[1]);
    for (const auto &s : sources) {
        const std::string h = FileHash(s);
        if (h.empty()) {
            std::cerr << "answers: cannot read " << s << "\n";
            return 1;
        }
        std::cout << "source " << BaseName(s) << " " << h << "\n";
    }
    for (const auto &p : passes)
        p.Digest(std::cout);
    return 0;
}
