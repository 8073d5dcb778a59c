// mkhyp: compiles TeX/Liang hyphenation patterns (libhyphen .dic files such as Debian's
// /usr/share/hyphen/hyph_en_US.dic) into the engine's hyphenation pattern file, and reports
// what it kept, reshaped and dropped.
//
//   mkhyp [options] INPUT.dic OUTPUT
//     --lang L          engine language: number 1-39, three-letter code or name (required)
//     --variant         set the language's variant flag
//     --version V       file version 6, 7 or 8 (default 8)
//     --block-size N    block size of a version-8 file (default: the smallest power of two
//                       from 1024 on that holds the largest bucket)
//     --level N         take only this level of a NEXTLEVEL file (0 the compound level, 1
//                       the ordinary patterns; default: both, the compound level as a second
//                       pattern file inside the first)
//     --match M         how the patterns apply at a letter: "every" pattern that matches
//                       there (Liang), the "longest" context only (as libhyphen reads a file),
//                       or "auto" (default): every, when the patterns give the same either way
//     --records FILE    record table: lines "text<TAB>d1,d2,..." (UTF-8)
//     --suffixes FILE   string list: one suffix a line (UTF-8)
//     --minimums-in-header-only
//                       record the file's LEFTHYPHENMIN and RIGHTHYPHENMIN in the header for
//                       hosts without carrying them in the patterns (smaller, but a host must
//                       drop the marks they forbid itself)

#include "pattern_compiler.h"

#include "engine/base/languages.h"

#include "tool_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

using namespace quorlex;

namespace {

const char *const kUsage =
    "usage: mkhyp --lang L [--variant] [--version 6|7|8] [--block-size N] [--level N]\n"
    "             [--match auto|every|longest] [--records FILE] [--suffixes FILE]\n"
    "             [--minimums-in-header-only] INPUT.dic OUTPUT\n";

int usage() {
    std::cerr << kUsage;
    return 2;
}

void help() {
    std::cout << kUsage
              << "Compiles libhyphen/TeX hyphenation patterns into the engine's pattern file.\n"
                 "  --lang L        engine language: number 1-39, three-letter code or name\n"
                 "  --variant       set the language's variant flag\n"
                 "  --version V     file version 6, 7 or 8 (default 8)\n"
                 "  --block-size N  block size of a version-8 file (default: the smallest\n"
                 "                  power of two from 1024 on that holds the largest bucket)\n"
                 "  --level N       take only this level of a NEXTLEVEL file (0 the compound\n"
                 "                  level, 1 the ordinary patterns; default: both)\n"
                 "  --match M       how patterns apply at a letter: every (all that match),\n"
                 "                  longest (the longest context only, as libhyphen reads a\n"
                 "                  file), auto (default: every when both give the same)\n"
                 "  --records FILE  record table: lines \"text<TAB>d1,d2,...\" (UTF-8)\n"
                 "  --suffixes FILE string list: one suffix a line (UTF-8)\n"
                 "  --minimums-in-header-only\n"
                 "                  record LEFTHYPHENMIN and RIGHTHYPHENMIN for hosts without\n"
                 "                  carrying them in the patterns\n";
}

// A whole decimal number of at most nine digits (so that it fits an int), else false.
bool number(const std::string &text, int &out) {
    if (text.empty() || text.size() > 9)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

} // namespace

int main(int argc, char **argv) {
    mkhyp::Options options;
    std::string input, output;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string &out) {
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        // Numbers are taken whole: "6x" or a value too large for its field is refused, never
        // cut to something else.
        int n = 0;
        if (a == "--help" || a == "-h") {
            help();
            return 0;
        }
        if (a == "--lang" && value(v)) {
            if (number(v, n))
                options.language = mer_lang_valid(static_cast<uint32_t>(n)) ? n : 0;
            else
                options.language = mer_lang_id(v.c_str());
            if (options.language == 0) {
                std::cerr << "mkhyp: unknown language \"" << tools::Printable(v)
                          << "\" (a number 1-39, a three-letter code such as eng, or a name)\n";
                return 2;
            }
        } else if (a == "--variant") {
            options.variant = true;
        } else if (a == "--version" && value(v)) {
            if (!number(v, options.version))
                return usage();
        } else if (a == "--block-size" && value(v)) {
            if (!number(v, n))
                return usage();
            options.block_size = static_cast<uint32_t>(n);
        } else if (a == "--level" && value(v)) {
            if (!number(v, options.level))
                return usage();
        } else if (a == "--match" && value(v)) {
            if (v == "auto")
                options.matching = mkhyp::Matching::Auto;
            else if (v == "every")
                options.matching = mkhyp::Matching::Every;
            else if (v == "longest")
                options.matching = mkhyp::Matching::Longest;
            else
                return usage();
        } else if (a == "--records" && value(v)) {
            options.records_path = v;
        } else if (a == "--suffixes" && value(v)) {
            options.suffixes_path = v;
        } else if (a == "--minimums-in-header-only") {
            options.minimum_patterns = false;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (input.empty()) {
            input = a;
        } else if (output.empty()) {
            output = a;
        } else {
            return usage();
        }
    }
    if (input.empty() || output.empty() || options.language == 0)
        return usage();

    std::vector<uint8_t> bytes;
    mkhyp::Report report;
    std::string error;
    if (!mkhyp::CompilePatterns(input, options, bytes, report, error)) {
        std::cerr << "mkhyp: " << error << "\n";
        return 1;
    }
    // Written whole or not at all.
    if (!tools::WriteFileWhole(output, bytes, error)) {
        std::cerr << "mkhyp: " << error << "\n";
        return 1;
    }
    for (const auto &c : report.counts)
        std::cout << c.first << ": " << c.second << "\n";
    const std::size_t shown = 20;
    for (std::size_t i = 0; i < report.notes.size() && i < shown; ++i)
        std::cout << tools::Printable(input, 200) << ": " << report.notes[i] << "\n";
    if (report.notes.size() > shown)
        std::cout << "(and " << report.notes.size() - shown << " more notes)\n";
    return 0;
}
