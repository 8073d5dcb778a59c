#pragma once
// The pattern compiler of mkhyp: reads TeX/Liang hyphenation patterns in the form of the
// libhyphen .dic files (a charset line, keyword lines, one pattern a line) and writes the
// engine's hyphenation pattern file.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace quorlex::mkhyp {

// How the compiled patterns apply at a letter: every pattern that matches there (Liang's
// reading), only the pattern of the longest context that ends there (libhyphen's reading of a
// pattern file), or the first when the patterns give the same either way and else the second.
enum class Matching { Auto, Every, Longest };

struct Options {
    uint32_t language = 0;        // engine language 1-39
    bool variant = false;         // bit 7 of the language byte
    int version = 8;              // 6, 7 or 8
    uint32_t block_size = 0;      // version 8 only; 0: the smallest from 1024 that fits
    int level = -1;               // the one level of a NEXTLEVEL file to take; -1: both levels
    std::string records_path;     // optional record table (text: "word<TAB>d1,d2,...")
    std::string suffixes_path;    // optional string list (one suffix a line)
    bool minimum_patterns = true; // carry the file's minimums in the patterns, not only the header
    Matching matching = Matching::Auto;
};

// What the compiler kept, reshaped and dropped, by reason, and notes on single patterns (such
// as a pattern given twice).
struct Report {
    std::map<std::string, uint64_t> counts;
    std::vector<std::string> notes;
    void add(const std::string &what, uint64_t n = 1) { counts[what] += n; }
    void note(const std::string &text) { notes.push_back(text); }
};

// Compiles the pattern file at `input` into the bytes of a pattern file. On failure returns
// false with a message in `error`.
bool CompilePatterns(const std::string &input, const Options &options, std::vector<uint8_t> &out,
                     Report &report, std::string &error);

} // namespace quorlex::mkhyp
