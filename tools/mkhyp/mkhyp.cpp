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
//     --level N         pattern level of a NEXTLEVEL file (default: the last)
//     --records FILE    record table: lines "text<TAB>d1,d2,..." (UTF-8)
//     --suffixes FILE   string list: one suffix a line (UTF-8)

#include "pattern_compiler.h"

#include "engine/languages.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

using namespace quorlex;

namespace {

int usage() {
    std::cerr << "usage: mkhyp --lang L [--variant] [--version 6|7|8] [--block-size N] "
                 "[--level N] [--records FILE] [--suffixes FILE] INPUT.dic OUTPUT\n";
    return 2;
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
        if (a == "--lang" && value(v)) {
            char *end = nullptr;
            unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (end && *end == 0 && !v.empty())
                options.language = static_cast<uint32_t>(n);
            else
                options.language = mer_lang_id(v.c_str());
        } else if (a == "--variant") {
            options.variant = true;
        } else if (a == "--version" && value(v)) {
            options.version = std::atoi(v.c_str());
        } else if (a == "--block-size" && value(v)) {
            options.block_size = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--level" && value(v)) {
            options.level = std::atoi(v.c_str());
        } else if (a == "--records" && value(v)) {
            options.records_path = v;
        } else if (a == "--suffixes" && value(v)) {
            options.suffixes_path = v;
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
    // Written to a temporary name and renamed, so that a failed write leaves no half file.
    const std::string temp = output + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            std::cerr << "mkhyp: cannot write " << output << "\n";
            return 1;
        }
    }
    if (std::rename(temp.c_str(), output.c_str()) != 0) {
        std::remove(temp.c_str());
        std::cerr << "mkhyp: cannot write " << output << "\n";
        return 1;
    }
    for (const auto &c : report.counts)
        std::cout << c.first << ": " << c.second << "\n";
    return 0;
}
