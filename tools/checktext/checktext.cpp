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
// name order, so the files may have any names. The text is UTF-8 (a line that is not, or a
// binary file, is refused with its line number and exit status 1); every word that the
// lexicons do not know is printed with its suggestions.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "data_folder.h"
#include "tool_support.h"

#include "engine/base/languages.h"
#include "engine/base/utf8.h"
#include "engine/correct/correct.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/codepage.h"
#include "engine/verify/verify.h"

using namespace quorlex;

namespace {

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
    // The text must be UTF-8 throughout: a line that is not (or a binary file) is named and
    // refused, never checked as if it were empty.
    tools::LineReader reader(args[1], {true, 0});
    std::string all, line;
    while (reader.next(line))
        all += line + "\n";
    if (!reader.error().empty()) {
        std::cerr << "checktext: " << reader.error() << "\n";
        return 1;
    }
    const std::u16string text = ToUtf16(all);

    tools::DataFolder dicts;
    dicts.Open(args[0], language);
    if (dicts.lexicons.empty() && dicts.cores.empty()) {
        std::cerr << "checktext: no " << mer_lang_name(language) << " lexicon in "
                  << tools::Printable(args[0], 200) << "\n";
        return 1;
    }
    mer_searchpath *path = dicts.SearchPath();
    if (!path)
        return 1;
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
                if (i + 1 < w.size() && (marks[i] & 15))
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
