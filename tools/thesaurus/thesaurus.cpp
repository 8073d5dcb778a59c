// thesaurus: looks words up in a thesaurus file with the engine and prints each meaning's
// label and texts and its related words by relation.
//
//   thesaurus [--ths FILE --phon FILE | --data FOLDER] [--meanings N] [--suggest] WORD...
//     --data FOLDER  the demo data folder: its Providers/Meridian/11.00/usa.ths and usa.env
//     --meanings N   print at most N meanings of each word
//     --suggest      print the thesaurus's corrections of each word instead
// Words are UTF-8; the output is UTF-8.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "engine/base/page_cache.h"
#include "engine/base/status.h"
#include "engine/base/utf8.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/thesaurus/thesaurus.h"

namespace {

using namespace quorlex;

// Indexed by the engine's relation number, so the order must match it: the printing loop uses the
// same k for mer_thes_list and for this table.
const char *const kRelations[MER_THES_RELATIONS] = {"synonyms", "broader", "similar", "related",
                                                    "antonyms"};

void usage() {
    std::cout << "usage: thesaurus [--ths FILE --phon FILE | --data FOLDER] [--meanings N]\n"
                 "                 [--suggest] WORD...\n"
                 "Prints the meanings (label, texts) and related words of each word from a\n"
                 "thesaurus file; --data takes usa.ths and usa.env from the Meridian folder of a\n"
                 "data folder. --meanings N prints at most N meanings of a word; --suggest\n"
                 "prints the corrections that are headwords instead.\n";
}

// Converts between the UTF-8 of the command line and output and the code page text of the engine,
// both ways through 16-bit units. The token is acquired with the object and released with it.
// language goes to the code page calls, so it must be set from the opened thesaurus before the
// first conversion.
struct Text {
    mer_cfconv_token token = mer_cfconv_acquire();
    std::uint32_t language = 1;
    ~Text() { mer_cfconv_release(token); }
    std::string to_cp(const std::string &utf8) const {
        std::uint16_t u[256];
        if (!mer_utf8_to_u(u, 256, utf8.c_str(), utf8.size(), token))
            return "";
        char out[256];
        mer_u_to_cp(out, u, sizeof out, nullptr, language);
        return out;
    }
    std::string to_utf8(const char *cp) const {
        // A null text comes back empty, so the label can be passed on without a test.
        if (!cp)
            return "";
        std::uint16_t u[512];
        mer_cp_to_u(u, cp, 512, nullptr, language);
        char out[1024];
        mer_u_to_utf8(out, sizeof out, u, token);
        return out;
    }
};

} // namespace

int main(int argc, char **argv) {
    std::string ths, phon_path, data;
    bool suggest = false;
    // The largest value stands for no limit: the number of meanings found then ends the loop.
    std::uint32_t most = 0xFFFFFFFFu;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves i onto it, so that the loop does not read
        // it again as a word: in "--ths a.ths big" i goes from 1 to 2, and the loop carries on at
        // 3.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "thesaurus: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (a == "--ths") {
            ths = value();
        } else if (a == "--phon") {
            phon_path = value();
        } else if (a == "--data") {
            data = value();
        } else if (a == "--meanings") {
            most = static_cast<std::uint32_t>(std::strtoul(value().c_str(), nullptr, 10));
        } else if (a == "--suggest") {
            suggest = true;
        } else {
            words.push_back(a);
        }
    }
    // Done after all arguments are read, so --data replaces --ths and --phon wherever they stand
    // on the command line.
    if (!data.empty()) {
        const std::string folder = data + "/Providers/Meridian/11.00/";
        ths = folder + "usa.ths";
        phon_path = folder + "usa.env";
    }
    // Exit status 2 means a wrong command line, 1 a file that did not open.
    if (ths.empty() || phon_path.empty() || words.empty()) {
        usage();
        return 2;
    }
    std::uint32_t status = 0;
    // The phonetic data and the cache come first because opening the thesaurus takes both.
    mer_phon *phon = mer_phon_alloc(phon_path.c_str(), 0, &status);
    if (!phon) {
        std::cerr << "thesaurus: " << phon_path << ": " << mer_error_message(status) << "\n";
        return 1;
    }
    mer_cache *cache = mer_cache_create(5, 10);
    mer_thes *t = mer_thesopen(ths.c_str(), 0, cache, phon, &status);
    if (!t) {
        std::cerr << "thesaurus: " << ths << ": " << mer_error_name(status) << ": "
                  << mer_error_message(status) << "\n";
        mer_cache_free(cache);
        mer_phon_free(phon);
        return 1;
    }
    Text text;
    // From here on words are converted for the language of this thesaurus instead of the default.
    text.language = t->language;
    for (const std::string &w : words) {
        const std::string cp = text.to_cp(w);
        if (suggest) {
            std::cout << w << ":";
            // The list ends with a null pointer and may itself be null; the line then ends after
            // the colon.
            for (char **s = mer_thes_suggest(cp.c_str(), t); s && *s; ++s)
                std::cout << " " << text.to_utf8(*s);
            std::cout << "\n";
            continue;
        }
        // The calls below name a meaning only by its number and t, so they must use this result
        // before the next word is looked up.
        const std::uint32_t n = mer_thes_lookup(cp.c_str(), t);
        std::cout << w << ": " << n << (n == 1 ? " meaning" : " meanings") << "\n";
        // Meanings count from 1, relations from 0. With 5 meanings and --meanings 2 the line above
        // still says 5, and two are printed.
        for (std::uint32_t i = 1; i <= n && i <= most; ++i) {
            const char *label, *meaning, *extra;
            mer_thes_meaning(i, &label, &meaning, &extra, t);
            std::cout << "  " << i << ". (" << text.to_utf8(label) << ")";
            if (meaning && *meaning)
                std::cout << " " << text.to_utf8(meaning);
            if (extra && *extra)
                std::cout << " - " << text.to_utf8(extra);
            std::cout << "\n";
            for (std::uint32_t k = 0; k < MER_THES_RELATIONS; ++k) {
                char **list = mer_thes_list(i, k, t);
                // A relation without words prints no line.
                if (!list || !*list)
                    continue;
                std::cout << "     " << kRelations[k] << ":";
                // The separator changes from a space to a comma after the first word, as in
                // "synonyms: big, large".
                for (const char *sep = " "; *list; ++list, sep = ", ")
                    std::cout << sep << text.to_utf8(*list);
                std::cout << "\n";
            }
        }
    }
    // Closed before the cache and the phonetic data, which it was opened with.
    mer_thesclose(t);
    mer_cache_free(cache);
    mer_phon_free(phon);
    return 0;
}
