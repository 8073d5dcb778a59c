// checktext: checks the spelling of a text with the engine and shows its corrections and the
// hyphenation of a few long words.
//
//   checktext [--language LANG] [--long N] DATA-FOLDER TEXT-FILE
//     --language LANG  engine language of the dictionaries (default: English)
//     --long N         hyphenate the N longest words of 7 letters or more (default 5)
//
// The data folder (or its Meridian dictionary folder "Providers/Meridian/11.00") holds the
// dictionaries our tools build: phonetic data (mkphon), main lexicons (mklex), core lexicons
// (mkclx) and hyphenation patterns (mkhyp). Every regular file there is tried as each kind, in
// name order, so the files may have any names. The
// text is UTF-8; every word that the lexicons do not know is printed with its suggestions.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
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

std::vector<std::string> FolderFiles(const std::string &folder) {
    std::vector<std::string> out;
    DIR *d = opendir(folder.c_str());
    if (!d)
        return out;
    while (dirent *e = readdir(d)) {
        const std::string path = folder + "/" + e->d_name;
        struct stat st;
        if (e->d_name[0] != '.' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.push_back(path);
    }
    closedir(d);
    std::sort(out.begin(), out.end());
    return out;
}

// The dictionaries of the data folder, opened for one language.
struct Dictionaries {
    std::vector<mer_phon *> phons;
    std::vector<mer_lex *> lexicons;
    std::vector<mer_corelex *> cores;
    std::vector<mer_hyph *> hyphs;
    mer_cache *cache = nullptr;

    ~Dictionaries() {
        for (auto *l : lexicons)
            mer_lexclose(l);
        for (auto *c : cores)
            mer_corelexclose(c);
        for (auto *h : hyphs)
            mer_hyphclose(h);
        for (auto *p : phons)
            mer_phon_free(p);
        mer_cache_free(cache);
    }

    void Open(const std::string &folder, std::uint32_t language) {
        cache = mer_cache_create(32, 64);
        // The data folder itself, and the Meridian dictionary folder below it.
        auto files = FolderFiles(folder);
        for (const auto &f : FolderFiles(folder + "/Providers/Meridian/11.00"))
            files.push_back(f);
        std::set<std::string> used;
        std::uint32_t status = 0;
        for (const auto &f : files)
            if (mer_phon *p = mer_phon_alloc(f.c_str(), 0, &status)) {
                if (p->language == language) {
                    phons.push_back(p);
                    used.insert(f);
                } else {
                    mer_phon_free(p);
                }
            }
        for (const auto &f : files) {
            if (used.count(f))
                continue;
            if (mer_corelex *c = mer_corelexopen(f.c_str(), 0, &status)) {
                if (c->language == language) {
                    cores.push_back(c);
                    used.insert(f);
                    continue;
                }
                mer_corelexclose(c);
            }
            if (mer_hyph *h = mer_hyphopen(f.c_str(), 0, &status)) {
                if (static_cast<std::uint32_t>(mer_hyph_language(h)) == language) {
                    hyphs.push_back(h);
                    used.insert(f);
                    continue;
                }
                mer_hyphclose(h);
            }
            for (mer_phon *p : phons)
                if (mer_lex *l = mer_lexopen(f.c_str(), 0, cache, p, &status)) {
                    lexicons.push_back(l);
                    used.insert(f);
                    break;
                }
        }
    }
};

std::string ToUtf8(const std::uint16_t *u) {
    char out[4 * MER_WORD_UNICODE];
    auto token = mer_cfconv_acquire();
    mer_u_to_utf8(out, sizeof out, u, token);
    mer_cfconv_release(token);
    return out;
}

std::u16string ToUtf16(const std::string &utf8) {
    std::vector<std::uint16_t> u(utf8.size() + 2);
    auto token = mer_cfconv_acquire();
    const std::size_t n = mer_utf8_to_u(u.data(), u.size(), utf8.data(), utf8.size(), token);
    mer_cfconv_release(token);
    return std::u16string(u.begin(), u.begin() + n);
}

bool IsWordUnit(char16_t c) {
    if (c == u'\'' || c == u'-' || c == 0x2019)
        return false; // joins words only between letters (below)
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return c >= 0xC0 && c != 0xD7 && c != 0xF7 && !(c >= 0x2000 && c <= 0x206F);
}

// Words of the text: runs of letters and digits, with an apostrophe between letters kept.
std::vector<std::u16string> Words(const std::u16string &text) {
    std::vector<std::u16string> out;
    std::u16string cur;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        const char16_t c = i < text.size() ? text[i] : 0;
        if (c && IsWordUnit(c)) {
            cur.push_back(c);
        } else if ((c == u'\'' || c == 0x2019) && !cur.empty() && i + 1 < text.size() &&
                   IsWordUnit(text[i + 1])) {
            cur.push_back(u'\'');
        } else {
            if (!cur.empty())
                out.push_back(cur);
            cur.clear();
        }
    }
    return out;
}

void Usage() {
    std::cerr << "usage: checktext [--language LANG] [--long N] DATA-FOLDER TEXT-FILE\n";
}

} // namespace

int main(int argc, char **argv) {
    std::uint32_t language = MER_ENGLISH;
    std::size_t long_words = 5;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--language" && i + 1 < argc) {
            const std::string l = argv[++i];
            language =
                std::all_of(l.begin(), l.end(), ::isdigit) ? std::stoul(l) : mer_lang_id(l.c_str());
        } else if (a == "--long" && i + 1 < argc) {
            long_words = std::stoul(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else {
            args.push_back(a);
        }
    }
    if (args.size() != 2 || !mer_lang_valid(language)) {
        Usage();
        return 2;
    }
    std::ifstream in(args[1], std::ios::binary);
    if (!in) {
        std::cerr << "checktext: cannot read " << args[1] << "\n";
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::u16string text = ToUtf16(ss.str());

    Dictionaries dicts;
    dicts.Open(args[0], language);
    if (dicts.lexicons.empty() && dicts.cores.empty()) {
        std::cerr << "checktext: no " << mer_lang_name(language) << " lexicon in " << args[0]
                  << "\n";
        return 1;
    }
    mer_searchpath *path = mer_searchpath_create(dicts.lexicons.size() + dicts.cores.size());
    if (!path)
        return 1;
    for (auto *c : dicts.cores)
        mer_searchpath_add(c, 0, MER_SEARCH_DEFAULT, path);
    for (auto *l : dicts.lexicons)
        mer_searchpath_add(l, 0, MER_SEARCH_DEFAULT, path);
    mer_verify_ctx vctx;
    std::memset(&vctx, 0, sizeof vctx);
    mer_verify_init(path, MER_VERIFY_SPELLING, language, &vctx);
    mer_correct_ctx cctx;
    std::memset(&cctx, 0, sizeof cctx);
    if (mer_correct_init(path, MER_CORRECT_ALL, language, &cctx) == 0) {
        std::cerr << "checktext: no memory\n";
        mer_searchpath_free(path);
        return 1;
    }

    std::cout << "Lexicons: " << dicts.lexicons.size() << " main, " << dicts.cores.size()
              << " core; hyphenation patterns: " << dicts.hyphs.size() << "\n\n";
    std::size_t words = 0, unknown = 0;
    std::set<std::u16string> long_seen;
    std::vector<std::u16string> longs;
    for (const auto &w : Words(text)) {
        ++words;
        const auto *u = reinterpret_cast<const std::uint16_t *>(w.c_str());
        if (w.size() >= 7 && long_seen.insert(w).second)
            longs.push_back(w);
        std::uint32_t detail = 0;
        if (w.size() < MER_WORD_NATIVE && mer_u_verify(u, &vctx, &detail))
            continue;
        ++unknown;
        std::cout << ToUtf8(u) << ":";
        std::uint16_t **list = mer_u_correct(u, &cctx, 0);
        if (!list || !list[0])
            std::cout << " (no suggestions)";
        for (std::size_t i = 0; list && list[i] && i < 8; ++i)
            std::cout << (i ? ", " : " ") << ToUtf8(list[i]);
        std::cout << "\n";
    }
    std::cout << "\n" << words << " words, " << unknown << " unknown.\n";

    // The longest words, in the order of the text among equals.
    std::stable_sort(
        longs.begin(), longs.end(),
        [](const std::u16string &a, const std::u16string &b) { return a.size() > b.size(); });
    if (longs.size() > long_words)
        longs.resize(long_words);
    if (!dicts.hyphs.empty() && !longs.empty()) {
        std::cout << "\nHyphenation:\n";
        for (const auto &w : longs) {
            char native[MER_WORD_NATIVE];
            int cut = 0;
            if (mer_u_to_cp(native, reinterpret_cast<const std::uint16_t *>(w.c_str()),
                            sizeof native, &cut, language) ||
                cut)
                continue;
            std::uint8_t marks[MER_HYPH_MARKS] = {0};
            mer_hyphenate(native, marks, dicts.hyphs[0]);
            std::u16string shown;
            for (std::size_t i = 0; i < w.size(); ++i) {
                shown.push_back(w[i]);
                if (i + 1 < w.size() && (marks[i] & MER_HYPH_GRADE_MASK))
                    shown.push_back(u'-');
            }
            std::cout << "  " << ToUtf8(reinterpret_cast<const std::uint16_t *>(w.c_str())) << ": "
                      << ToUtf8(reinterpret_cast<const std::uint16_t *>(shown.c_str())) << "\n";
        }
    }
    mer_correct_free(&cctx);
    mer_searchpath_free(path);
    return 0;
}
