// The pattern compiler of mkhyp. Patterns are converted to the language's code page and
// lower-cased; what the pattern file cannot hold is dropped or reshaped and counted:
// - patterns with characters the code page lacks, or with separators the engine cuts words at;
// - values at positions the file cannot store (beyond the twelfth, or outside the word);
// - levels above 7, mapped onto 1-7 keeping their order and odd/even parity where the levels
//   in use allow it;
// - one-symbol patterns, expanded into one key for every symbol that can follow;
// - whole-word patterns, which become entries of the secondary (exception) table, with the
//   break or no-break that the whole pattern set gives at each of their positions.
// A pattern given twice keeps the later one, as libhyphen does; each such pattern is named in
// the report's notes.
//
// libhyphen applies at each letter only the pattern of the longest context that ends there (a
// longer pattern that has begun to match hides the shorter ones inside it). A pattern file whose
// patterns carry the values of the patterns inside them (as Debian's English one) means the same
// read either way, and is compiled for Liang's reading, every pattern that matches; one whose
// patterns do not (as Debian's German one) is compiled for the longest match: every pattern
// stays a key of the primary table (also whole words, and patterns without values, which hide
// others), nothing is expanded, and values beyond the twelfth position are stored after a
// level-0 value that moves the positions after it.
//
// The file's minimum fragment lengths (LEFTHYPHENMIN, RIGHTHYPHENMIN) are written into the
// header for hosts, and compiled into the patterns where the levels leave room: an even level
// above every odd one at the gaps too close to a word's edge, for every one or two letters that
// can stand there.
//
// A NEXTLEVEL file (libhyphen's two levels: compound words first, then the ordinary patterns
// that hyphenate each part of a compound as a word of its own) keeps its two levels: the
// ordinary patterns are the file, and the compound level a second pattern file inside it, with
// COMPOUNDLEFTHYPHENMIN and COMPOUNDRIGHTHYPHENMIN as its recorded minimums, always written for
// the longest match (the same for patterns that carry inner values, and it keeps values beyond
// the twelfth position); the engine cuts with the one and hyphenates the parts with the other.

#include "pattern_compiler.h"

#include "engine/base/file.h"
#include "engine/base/languages.h"
#include "engine/hyphenation/hyphenation.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"

#include "tool_support.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace quorlex::mkhyp {

namespace {

constexpr uint8_t BOUNDARY = 0x60;
constexpr size_t MAX_POSITION = 11;    // value positions 0..11 (v >> 3)
constexpr size_t MAX_SHARED = 30;      // a header stores shared + 1 in five bits
constexpr size_t MAX_KEY = 63;         // the reader's key holds 64 symbols
constexpr size_t MAX_SEGMENT_GAP = 31; // secondary positions (v & 31)
constexpr uint8_t TOP_ODD = 7;         // the highest level of the file
constexpr uint8_t TOP_EVEN = 6;        // the highest no-break level
// Offsets in a version-8 header: the mark of the recorded minimums (which says how the entries
// match), and the block of a compound level.
constexpr size_t HEADER_MARK = 10;
constexpr size_t HEADER_COMPOUND_BLOCK = 12;
// Minimum fragment lengths beyond the engine's own that the patterns can carry: one pattern for
// every letter (or pair of letters) next to the word's edge; three letters would take every
// triple.
constexpr int MAX_COMPILED_EDGE = 2;

struct Pattern {
    std::string key;             // symbols: letters of the code page, BOUNDARY at edges
    std::vector<uint8_t> levels; // key.size() + 1 positions
};

std::string trim(const std::string &s) {
    size_t a = 0, b = s.size();
    while (a < b && (s[a] == ' ' || s[a] == '\t' || s[a] == '\r'))
        ++a;
    while (b > a && (s[b - 1] == ' ' || s[b - 1] == '\t' || s[b - 1] == '\r'))
        --b;
    return s.substr(a, b - a);
}

// ICU knows "ISO-8859-1" where the pattern files write "ISO8859-1".
std::string icu_charset(std::string name) {
    name = trim(name);
    if (name.rfind("ISO8859", 0) == 0)
        name = "ISO-8859" + name.substr(7);
    return name;
}

class Converter {
public:
    explicit Converter(uint32_t language)
        : codepage_(mer_lang_codepage(language)), classtab_(mer_cp_classtab(language)),
          lowertab_(mer_cp_lowertab(language)) {}
    bool valid() const { return classtab_ && lowertab_; }

    // 1: a letter symbol; 0: the code page lacks the character; -1: not a letter.
    int symbol(UChar c, uint8_t &out) const {
        uint8_t b = 0;
        if (!mer_cp_byte(codepage_, c, &b))
            return 0;
        b = lowertab_[b];
        if (!(classtab_[b] & MER_CL_LETTER))
            return -1;
        if (b <= BOUNDARY)
            return 0; // a letter below the symbol range has no place in a key
        out = b;
        return 1;
    }
    // Bytes of a UTF-8 text in the code page (letters as they are); false when a character
    // has no byte.
    bool text(const std::string &utf8, std::string &out) const {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(utf8);
        out.clear();
        for (int i = 0; i < u.length(); ++i) {
            uint8_t b = 0;
            if (!mer_cp_byte(codepage_, u.charAt(i), &b))
                return false;
            out.push_back(static_cast<char>(b));
        }
        return true;
    }
    // The letters that can stand in a marked form (lower case, in the symbol range).
    std::vector<uint8_t> letters() const {
        std::vector<uint8_t> f;
        for (int b = BOUNDARY + 1; b < 256; ++b)
            if ((classtab_[b] & MER_CL_LETTER) && lowertab_[b] == b)
                f.push_back(static_cast<uint8_t>(b));
        return f;
    }
    // The letters that can follow a symbol in a marked form, and the boundary.
    std::vector<uint8_t> followers() const {
        std::vector<uint8_t> f{BOUNDARY};
        for (uint8_t b : letters())
            f.push_back(b);
        return f;
    }

private:
    uint32_t codepage_;
    const uint8_t *classtab_;
    const uint8_t *lowertab_;
};

// Parses one pattern; false (with the reason counted) when it cannot be kept.
bool parse_pattern(const icu::UnicodeString &line, const Converter &conv, Pattern &p,
                   Report &report) {
    p.key.clear();
    p.levels.assign(1, 0);
    const int n = line.length();
    for (int i = 0; i < n; ++i) {
        UChar c = line.charAt(i);
        if (c >= '0' && c <= '9') {
            p.levels.back() = static_cast<uint8_t>(c - '0');
            continue;
        }
        if (c == '/' || c == '=') {
            report.add("dropped: non-standard pattern (spelling change)");
            return false;
        }
        uint8_t s = 0;
        if (c == '.') {
            s = BOUNDARY; // word edges only; checked below
        } else {
            int r = conv.symbol(c, s);
            if (r == 0) {
                report.add("dropped: character not in the code page");
                return false;
            }
            if (r < 0) {
                report.add("dropped: separator or non-letter in the pattern");
                return false;
            }
        }
        p.key.push_back(static_cast<char>(s));
        p.levels.push_back(0);
    }
    if (p.key.empty() || p.key == std::string(1, char(BOUNDARY)) ||
        p.key.find(char(BOUNDARY), 1) < p.key.size() - 1) {
        report.add("dropped: separator or non-letter in the pattern");
        return false;
    }
    return true;
}

bool whole_word(const Pattern &p) {
    return p.key.size() >= 3 && uint8_t(p.key.front()) == BOUNDARY &&
           uint8_t(p.key.back()) == BOUNDARY;
}

// Liang's matcher over a pattern set, the reference the exceptions are made from: every
// pattern at every position of a text, the highest value at each gap.
class Liang {
public:
    void add(const Pattern &p) {
        by_key_[p.key] = &p;
        longest_ = std::max(longest_, p.key.size());
    }
    // v[g]: the gap before text[g].
    std::vector<uint8_t> values(const std::string &text) const {
        std::vector<uint8_t> v(text.size() + 1, 0);
        for (size_t o = 0; o < text.size(); ++o)
            for (size_t l = 1; l <= longest_ && o + l <= text.size(); ++l) {
                auto it = by_key_.find(text.substr(o, l));
                if (it == by_key_.end())
                    continue;
                for (size_t q = 0; q < it->second->levels.size(); ++q)
                    v[o + q] = std::max(v[o + q], it->second->levels[q]);
            }
        return v;
    }
    // Breaks after letter i (0 to n - 2) of a word hyphenated alone: odd values, none after the
    // first letter or before the last (unless it may stand inside a word, as a part of a
    // compound does).
    std::vector<bool> word_breaks(const std::string &letters, bool inside = false) const {
        const size_t n = letters.size();
        std::vector<bool> b(n, false);
        const auto v = values(char(BOUNDARY) + letters + char(BOUNDARY));
        for (size_t i = inside ? 0 : 1; i + (inside ? 1 : 2) < n; ++i)
            b[i] = v[i + 2] & 1;
        return b;
    }

private:
    std::unordered_map<std::string, const Pattern *> by_key_;
    size_t longest_ = 0;
};

// How one level of the pattern file hyphenates a word (its letters, without boundaries):
// Liang's values, then the file's minimums.
struct Reference {
    const Liang *patterns = nullptr;
    int left = 0, right = 0; // the file's minimums, 0 when not given
    bool parts = false;      // the words may be parts of compounds

    std::vector<bool> breaks(const std::string &letters) const {
        const size_t n = letters.size();
        std::vector<bool> b = patterns->word_breaks(letters, parts);
        for (size_t i = 0; i + 1 < n; ++i)
            if (int(i) + 1 < left || int(n - 1 - i) < right)
                b[i] = false;
        return b;
    }
};

// True when reading the patterns by longest match gives what Liang's reading gives: every
// beginning of a key (a context the longest match can stand in) that ends in a pattern with
// values is itself a pattern whose values are at least those of every pattern it ends in.
bool carries_inner_values(const std::vector<Pattern> &patterns) {
    std::unordered_map<std::string, const Pattern *> by_key;
    for (const auto &p : patterns)
        by_key[p.key] = &p;
    std::set<std::string> contexts;
    for (const auto &p : patterns)
        for (size_t l = 2; l <= p.key.size(); ++l)
            contexts.insert(p.key.substr(0, l));
    for (const std::string &c : contexts) {
        auto self = by_key.find(c);
        for (size_t j = 1; j < c.size(); ++j) {
            auto inner = by_key.find(c.substr(j));
            if (inner == by_key.end())
                continue;
            const auto &iv = inner->second->levels;
            for (size_t q = 0; q < iv.size(); ++q)
                if (iv[q] && (self == by_key.end() || self->second->levels[q + j] < iv[q]))
                    return false;
        }
    }
    return true;
}

// Maps the levels in use onto 1..7 keeping their order and parity: runs of levels of one
// parity collapse into one level (the parity of a maximum stays the same), and the runs
// take 1, 2, 3, ... (or 2, 3, ... when the lowest is even).
std::vector<uint8_t> level_map(const std::set<uint8_t> &used, Report &report) {
    std::vector<uint8_t> map(10);
    for (int i = 0; i < 10; ++i)
        map[i] = static_cast<uint8_t>(i);
    if (used.empty() || *used.rbegin() <= 7)
        return map;
    int next = -1, last_parity = -1;
    for (uint8_t l : used) {
        if (next < 0)
            next = (l & 1) ? 1 : 2;
        else if ((l & 1) != last_parity)
            ++next;
        last_parity = l & 1;
        int mapped = next;
        if (mapped > 7) {
            mapped = (l & 1) ? 7 : 6; // more runs than levels: the top ones merge
            report.add("reshaped: levels merged beyond the range");
        }
        map[l] = static_cast<uint8_t>(mapped);
    }
    report.add("reshaped: level range remapped");
    return map;
}

struct Table {
    std::vector<std::pair<uint16_t, std::vector<uint8_t>>> buckets; // key, symbol stream
};

Table build_table(const std::map<std::string, std::vector<uint8_t>> &entries, uint8_t shared_a,
                  uint8_t shared_b, bool has_shared) {
    Table t;
    std::string prev;
    for (const auto &e : entries) {
        const std::string &key = e.first;
        uint16_t bk = static_cast<uint16_t>(uint8_t(key[0]) << 8 | uint8_t(key[1]));
        if (t.buckets.empty() || t.buckets.back().first != bk) {
            t.buckets.emplace_back(bk, std::vector<uint8_t>());
            prev = key.substr(0, 1);
        }
        size_t lcp = 0;
        while (lcp < prev.size() && lcp < key.size() && prev[lcp] == key[lcp])
            ++lcp;
        lcp = std::min(lcp, MAX_SHARED);
        std::vector<uint8_t> values = e.second;
        uint8_t header = static_cast<uint8_t>(lcp + 1);
        if (has_shared) {
            // The reader puts a shared value first: only one from before a level-0 value (which
            // moves the positions after it) may become it.
            const auto moved =
                std::find_if(values.begin(), values.end(), [](uint8_t v) { return (v & 7) == 0; });
            auto a = std::find(values.begin(), moved, shared_a);
            auto b = std::find(values.begin(), moved, shared_b);
            if (a != moved) {
                header |= 32;
                values.erase(a);
            } else if (b != moved) {
                header |= 64;
                values.erase(b);
            }
        }
        auto &stream = t.buckets.back().second;
        stream.push_back(header);
        stream.insert(stream.end(), values.begin(), values.end());
        stream.insert(stream.end(), key.begin() + static_cast<long>(lcp), key.end());
        prev = key;
    }
    return t;
}

void put_int(std::vector<uint8_t> &out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i)
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A data byte of a record line: decimal digits giving 0 to 255.
bool parse_data_byte(const std::string &text, uint8_t &out) {
    if (text.empty() || text.size() > 3)
        return false;
    unsigned v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<unsigned>(c - '0');
    }
    if (v > 255)
        return false;
    out = static_cast<uint8_t>(v);
    return true;
}

bool read_records(const std::string &path, const Converter &conv, std::vector<uint8_t> &out,
                  Report &report, std::string &error) {
    tools::LineReader in(path);
    std::vector<std::pair<std::string, std::vector<uint8_t>>> recs;
    size_t width = 1;
    for (std::string line; in.next(line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        size_t tab = line.find('\t');
        std::string text;
        const std::string bad = "bad record line: " + tools::Printable(line) + " (" + in.where() +
                                "want text, a tab and data bytes 0-255 separated by commas)";
        if (tab == std::string::npos || !conv.text(line.substr(0, tab), text)) {
            error = bad;
            return false;
        }
        std::vector<uint8_t> data;
        std::istringstream ds(line.substr(tab + 1));
        for (std::string d; std::getline(ds, d, ',');) {
            uint8_t byte = 0;
            if (!parse_data_byte(trim(d), byte)) {
                error = bad;
                return false;
            }
            data.push_back(byte);
        }
        width = std::max(width, data.size());
        recs.emplace_back(text, data);
    }
    if (!in.error().empty()) {
        error = in.error();
        return false;
    }
    std::sort(recs.begin(), recs.end());
    out.assign(1, static_cast<uint8_t>(width));
    for (auto &r : recs) {
        r.second.resize(width, 0);
        out.insert(out.end(), r.second.begin(), r.second.end());
        out.insert(out.end(), r.first.begin(), r.first.end());
        out.push_back(0);
    }
    report.add("records", recs.size());
    return true;
}

bool read_suffixes(const std::string &path, const Converter &conv, std::vector<uint8_t> &out,
                   uint64_t &count, Report &report, std::string &error) {
    tools::LineReader in(path);
    std::set<std::string> reversed;
    for (std::string line; in.next(line);) {
        line = trim(line);
        if (line.empty() || line[0] == '#')
            continue;
        std::string text;
        if (!conv.text(line, text)) {
            error = in.where() + "bad suffix line: " + tools::Printable(line) +
                    " (a character outside the language's code page)";
            return false;
        }
        reversed.insert(std::string(text.rbegin(), text.rend()));
    }
    if (!in.error().empty()) {
        error = in.error();
        return false;
    }
    for (const auto &s : reversed) {
        out.insert(out.end(), s.begin(), s.end());
        out.push_back(0);
    }
    count = reversed.size();
    report.add("suffixes", count);
    return true;
}

// One pattern of the source with the line it stands on.
struct SourcePattern {
    icu::UnicodeString text;
    size_t line;
};

// What a libhyphen .dic file says: its charset, its patterns by level and its keywords.
struct Source {
    std::vector<std::vector<SourcePattern>> levels{1};
    int left = 0, right = 0; // LEFTHYPHENMIN, RIGHTHYPHENMIN; 0 when not given
    // COMPOUNDLEFTHYPHENMIN, COMPOUNDRIGHTHYPHENMIN; 0 when not given
    int compound_left = 0, compound_right = 0;
};

bool read_source(const std::string &path, Source &src, Report &report, std::string &error) {
    tools::LineReader in(path, {false, tools::kMaxLineBytes});
    if (!in.ok()) {
        error = in.error();
        return false;
    }
    std::string raw;
    if (!in.next(raw)) {
        error = !in.error().empty() ? in.error()
                                    : "no charset line in " + tools::Printable(path, 200) +
                                          " (a pattern file starts with its character set)";
        return false;
    }
    const std::string charset = icu_charset(raw);
    UErrorCode status = U_ZERO_ERROR;
    UConverter *conv = charset.empty() ? nullptr : ucnv_open(charset.c_str(), &status);
    if (!conv || U_FAILURE(status) || !tools::IsUtf8(charset)) {
        if (conv)
            ucnv_close(conv);
        error = in.where() + "unknown charset \"" + tools::Printable(raw) + "\"";
        return false;
    }
    // A byte that is no character of the charset is an error, not a replacement character.
    ucnv_setToUCallBack(conv, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const bool utf8 = std::string(ucnv_getName(conv, &status)) == "UTF-8";
    bool ok = true;
    while (ok && in.next(raw)) {
        if (utf8 && !tools::IsUtf8(raw)) {
            error = in.where() + "not UTF-8: \"" + tools::Printable(raw) + "\"";
            ok = false;
            break;
        }
        status = U_ZERO_ERROR;
        icu::UnicodeString line(raw.data(), static_cast<int32_t>(raw.size()), conv, status);
        if (U_FAILURE(status)) {
            error = in.where() + "not " + charset + " text: \"" + tools::Printable(raw) + "\"";
            ok = false;
            break;
        }
        line.trim();
        if (line.isEmpty() || line.charAt(0) == '%' || line.charAt(0) == '#')
            continue;
        std::string first;
        const int32_t blank = line.indexOf(UChar(' '));
        line.tempSubString(0, blank < 0 ? line.length() : blank).toUTF8String(first);
        const bool keyword = !first.empty() && std::all_of(first.begin(), first.end(), [](char c) {
            return (c >= 'A' && c <= 'Z') || c == '_';
        });
        if (keyword) {
            std::string rest;
            line.tempSubString(blank < 0 ? line.length() : blank).toUTF8String(rest);
            rest = trim(rest);
            if (first == "NEXTLEVEL") {
                src.levels.emplace_back();
            } else if (first == "LEFTHYPHENMIN" || first == "RIGHTHYPHENMIN" ||
                       first == "COMPOUNDLEFTHYPHENMIN" || first == "COMPOUNDRIGHTHYPHENMIN") {
                if (rest.size() != 1 || rest[0] < '1' || rest[0] > '9') {
                    error = in.where() + first + " takes a number 1 to 9, not \"" +
                            tools::Printable(rest) + "\"";
                    ok = false;
                    break;
                }
                int &minimum = first == "LEFTHYPHENMIN"           ? src.left
                               : first == "RIGHTHYPHENMIN"        ? src.right
                               : first == "COMPOUNDLEFTHYPHENMIN" ? src.compound_left
                                                                  : src.compound_right;
                minimum = rest[0] - '0';
            } else {
                report.add("ignored: keyword " + first);
            }
            continue;
        }
        // A line may hold several patterns separated by blanks.
        int32_t s = 0;
        while (s < line.length()) {
            int32_t e = line.indexOf(UChar(' '), s);
            if (e < 0)
                e = line.length();
            if (e > s) {
                icu::UnicodeString token; // a copy: the line is gone by the time it is parsed
                line.extractBetween(s, e, token);
                src.levels.back().push_back({token, in.line_number()});
            }
            s = e + 1;
        }
    }
    ucnv_close(conv);
    if (ok && !in.error().empty()) {
        error = in.error();
        ok = false;
    }
    return ok;
}

// The patterns of one level, by key; a key given twice keeps the later pattern (libhyphen's
// rule), and each such key is noted with both lines.
std::vector<Pattern> parse_level(const std::vector<SourcePattern> &lines, const Converter &conv,
                                 Report &report) {
    std::vector<Pattern> patterns;
    std::map<std::string, std::pair<size_t, size_t>> seen; // key -> index, line
    for (const auto &line : lines) {
        report.add("patterns read");
        Pattern p;
        if (!parse_pattern(line.text, conv, p, report))
            continue;
        auto it = seen.find(p.key);
        if (it == seen.end()) {
            seen[p.key] = {patterns.size(), line.line};
            patterns.push_back(std::move(p));
            continue;
        }
        std::string shown;
        line.text.toUTF8String(shown);
        report.add("duplicates: patterns given twice, the later kept");
        report.note("line " + std::to_string(line.line) + ": \"" + tools::Printable(shown) +
                    "\" gives again the letters of line " + std::to_string(it->second.second) +
                    "; the later pattern is kept");
        patterns[it->second.first] = std::move(p);
        it->second.second = line.line;
    }
    return patterns;
}

// How a level's patterns are compiled: its minimums, whether they are carried in the patterns,
// its record table and string list, and the file's version and block size.
struct LevelSpec {
    int left = 0, right = 0;      // recorded minimums, 0 when not given
    bool minimum_patterns = true; // carry the minimums in the patterns where there is room
    bool parts = false;           // the level hyphenates the parts of compounds
    Matching matching = Matching::Auto;
    std::string records_path, suffixes_path;
    int version = 8;
    uint32_t block_size = 0; // 0: the smallest from 1024 that fits
};

// Compiles one level of patterns into the bytes of a pattern file (with no compound level).
bool compile_level(const std::vector<Pattern> &patterns, const LevelSpec &spec,
                   const Converter &conv, uint32_t language, bool variant, const std::string &name,
                   Report &report, std::vector<uint8_t> &out, std::string &error) {
    uint32_t bs = spec.block_size;
    const bool longest = spec.matching == Matching::Longest ||
                         (spec.matching == Matching::Auto && !carries_inner_values(patterns));
    report.add(longest ? "matching: the longest match (the patterns do not carry the values of "
                         "the patterns inside them)"
                       : "matching: every match");
    if (longest && spec.version != 8) {
        error = "patterns read by the longest match need a version-8 file";
        return false;
    }

    Liang liang;
    for (const auto &p : patterns)
        liang.add(p);
    Reference reference;
    reference.patterns = &liang;
    reference.left = spec.left;
    reference.right = spec.right;
    reference.parts = spec.parts;

    // Whole-word patterns become exceptions (below); the others are primary entries. Read by
    // the longest match, every pattern is a primary entry.
    std::vector<const Pattern *> primary;
    std::map<std::string, std::set<size_t>> exception_gaps;
    for (const auto &p : patterns) {
        const size_t letters = p.key.size() - 2;
        if (longest || !whole_word(p) || letters - 1 > MAX_SEGMENT_GAP ||
            p.key.size() - 1 > MAX_KEY) {
            primary.push_back(&p);
            continue;
        }
        auto &gaps = exception_gaps[p.key];
        for (size_t q = 0; q < p.levels.size(); ++q) {
            if (!p.levels[q])
                continue;
            if (q >= 2 && q <= letters)
                gaps.insert(q - 1);
            else
                report.add("values dropped: outside the word");
        }
    }

    std::set<uint8_t> used;
    for (const Pattern *p : primary)
        for (uint8_t l : p->levels)
            if (l)
                used.insert(l);
    std::vector<uint8_t> lmap = level_map(used, report);
    uint8_t top_used = 0;
    for (uint8_t l : used)
        top_used = std::max(top_used, lmap[l]);

    // Primary entries by key; entries of one key from different sources (one-symbol expansion,
    // the minimums) all apply, so they merge by maximum.
    std::map<std::string, std::vector<uint8_t>> merged;
    const std::vector<uint8_t> followers = conv.followers();
    auto add_entry = [&](const std::string &key, const std::vector<uint8_t> &levels) {
        auto it = merged.find(key);
        if (it == merged.end()) {
            merged[key] = levels;
            return;
        }
        report.add("merged: entries with the same key");
        it->second.resize(std::max(it->second.size(), levels.size()), 0);
        for (size_t q = 0; q < levels.size(); ++q)
            it->second[q] = std::max(it->second[q], levels[q]);
    };
    for (const Pattern *p : primary) {
        std::vector<uint8_t> levels(p->levels.size(), 0);
        bool any = false;
        for (size_t q = 0; q < p->levels.size(); ++q) {
            uint8_t l = lmap[p->levels[q]];
            if (!l)
                continue;
            bool outside = (q == 0 && uint8_t(p->key.front()) == BOUNDARY) ||
                           (q == p->key.size() && uint8_t(p->key.back()) == BOUNDARY);
            if (outside || (q > MAX_POSITION && !longest)) {
                report.add(outside ? "values dropped: outside the word"
                                   : "values dropped: beyond the storable positions");
                continue;
            }
            levels[q] = l;
            any = true;
        }
        if (p->key.size() > MAX_KEY) {
            report.add("dropped: key too long");
            continue;
        }
        if (longest) {
            // Every key counts, also one without values: it hides the patterns inside it.
            if (p->key.size() == 1) {
                report.add("dropped: one-symbol pattern (the longest match has no place for it)");
                continue;
            }
            if (!any)
                report.add("kept: patterns without values (they hide the patterns inside them)");
            add_entry(p->key, levels);
            continue;
        }
        if (!any) {
            report.add("dropped: no values left");
            continue;
        }
        if (p->key.size() == 1) {
            report.add("reshaped: one-symbol pattern expanded");
            for (uint8_t f : followers) {
                std::vector<uint8_t> l2 = levels;
                l2.push_back(0);
                add_entry(p->key + char(f), l2);
            }
            continue;
        }
        add_entry(p->key, levels);
    }

    // The file's minimums, beyond what the engine's own limits give (no break after a word's
    // first letter or before its last in languages whose shortest hyphenated segment is four),
    // as no-break patterns at the word's edges when an even level above every odd one in use is
    // free: one for every letter, or every pair of letters, that can stand next to the edge.
    {
        const int engine_edge = mer_hyph_min_segment(static_cast<int>(language)) == 4;
        const bool room = top_used < TOP_ODD && spec.minimum_patterns && !longest;
        const std::vector<uint8_t> letters = conv.letters();
        const std::string boundary(1, char(BOUNDARY));
        for (int side = 0; side < 2; ++side) {
            const int given = side == 0 ? spec.left : spec.right;
            for (int k = 1 + engine_edge; k < given; ++k) {
                if (!room || k > MAX_COMPILED_EDGE) {
                    report.add(std::string("minimums: ") + (side ? "right" : "left") +
                               " edge beyond what the patterns carry (kept for hosts)");
                    continue;
                }
                // Every text of k letters: the break after the k-th letter from the start
                // (or before the k-th from the end) gets the top even level.
                std::vector<std::string> texts{std::string()};
                for (int i = 0; i < k; ++i) {
                    std::vector<std::string> longer;
                    for (const auto &t : texts)
                        for (uint8_t c : letters)
                            longer.push_back(t + char(c));
                    texts.swap(longer);
                }
                for (const auto &t : texts) {
                    std::vector<uint8_t> levels(t.size() + 2, 0);
                    if (side == 0)
                        levels[t.size() + 1] = TOP_EVEN;
                    else
                        levels[0] = TOP_EVEN;
                    add_entry(side == 0 ? boundary + t : t + boundary, levels);
                }
                report.add(std::string("minimums: ") + (side ? "right" : "left") + " edge patterns",
                           texts.size());
            }
        }
    }

    // Whole-word patterns become exceptions: at each of their positions, and wherever the one
    // level of the engine would give these words another break than the file's levels do, the
    // break that the file's levels give.
    std::map<std::string, std::vector<uint8_t>> secondary;
    {
        std::vector<Pattern> compiled;
        compiled.reserve(merged.size());
        for (const auto &e : merged)
            compiled.push_back({e.first, e.second});
        Liang one_level;
        for (const auto &p : compiled)
            one_level.add(p);
        for (const auto &g : exception_gaps) {
            const std::string letters = g.first.substr(1, g.first.size() - 2);
            const std::vector<bool> want = reference.breaks(letters);
            const std::vector<bool> have = one_level.word_breaks(letters, spec.parts);
            std::set<size_t> gaps = g.second;
            for (size_t i = 0; i + 1 < letters.size(); ++i)
                if (want[i] != have[i])
                    gaps.insert(i + 1);
            std::vector<uint8_t> values;
            for (size_t gap : gaps)
                values.push_back(static_cast<uint8_t>(gap | (want[gap - 1] ? 0 : 32)));
            if (values.empty()) {
                report.add("dropped: no values left");
                continue;
            }
            secondary[g.first.substr(1)] = values;
            report.add("exceptions: whole-word patterns into the secondary table");
        }
    }

    // Value symbols: position << 3 | level, in ascending order of position; read by the longest
    // match, a position beyond the twelfth follows a level-0 value (step << 3) that moves the
    // positions after it by MER_HYPH_POSITION_STEP times the step.
    std::map<std::string, std::vector<uint8_t>> primary_entries;
    std::map<uint8_t, uint64_t> value_use;
    for (const auto &e : merged) {
        std::vector<uint8_t> values;
        size_t step = 0;
        for (size_t q = 0; q < e.second.size(); ++q) {
            if (!e.second[q])
                continue;
            if (q / MER_HYPH_POSITION_STEP != step) {
                step = q / MER_HYPH_POSITION_STEP;
                values.push_back(static_cast<uint8_t>(step << 3));
            }
            values.push_back(static_cast<uint8_t>((q % MER_HYPH_POSITION_STEP) << 3 | e.second[q]));
        }
        for (uint8_t v : values)
            if (v & 7) // a step stays in its place: it is never a shared value
                ++value_use[v];
        primary_entries[e.first] = values;
    }
    for (const auto &e : secondary)
        for (uint8_t v : e.second)
            ++value_use[v];
    if (primary_entries.empty() && secondary.empty()) {
        error = "no patterns in " + name + " that the engine's file can hold (" +
                std::to_string(report.counts["patterns read"]) + " read)";
        return false;
    }
    uint8_t shared_a = 0, shared_b = 0;
    {
        std::vector<std::pair<uint64_t, uint8_t>> by_use;
        for (const auto &u : value_use)
            by_use.emplace_back(u.second, u.first);
        std::sort(by_use.rbegin(), by_use.rend());
        if (by_use.size() > 0)
            shared_a = by_use[0].second;
        if (by_use.size() > 1)
            shared_b = by_use[1].second;
    }
    const bool has_shared = !value_use.empty();
    Table t1 = build_table(primary_entries, shared_a, shared_b, has_shared);
    Table t2 = build_table(secondary, shared_a, shared_b, has_shared);
    report.add("primary entries", primary_entries.size());
    report.add("primary buckets", t1.buckets.size());
    report.add("secondary entries", secondary.size());
    report.add("secondary buckets", t2.buckets.size());

    // Byte codes: one per symbol in use, the rest for the most frequent symbol pairs.
    std::set<uint8_t> symbols;
    std::map<std::pair<uint8_t, uint8_t>, uint64_t> pairs;
    for (const Table *t : {&t1, &t2})
        for (const auto &b : t->buckets) {
            for (size_t i = 0; i < b.second.size(); ++i) {
                symbols.insert(b.second[i]);
                if (i + 1 < b.second.size())
                    ++pairs[{b.second[i], b.second[i + 1]}];
            }
        }
    if (symbols.size() > 255) {
        error = "too many distinct symbols for one byte each";
        return false;
    }
    uint8_t table_a[256] = {}, table_b[256] = {};
    std::map<uint8_t, uint8_t> single;
    std::map<std::pair<uint8_t, uint8_t>, uint8_t> pair_code;
    int code = 1;
    for (uint8_t s : symbols) {
        table_a[code] = s;
        single[s] = static_cast<uint8_t>(code++);
    }
    {
        std::vector<std::pair<uint64_t, std::pair<uint8_t, uint8_t>>> by_use;
        for (const auto &p : pairs)
            if (p.first.second != 0 && p.second > 1)
                by_use.emplace_back(p.second, p.first);
        std::sort(by_use.rbegin(), by_use.rend());
        for (size_t i = 0; i < by_use.size() && code < 256; ++i) {
            table_a[code] = by_use[i].second.first;
            table_b[code] = by_use[i].second.second;
            pair_code[by_use[i].second] = static_cast<uint8_t>(code++);
        }
    }
    auto encode = [&](const std::vector<uint8_t> &s) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i < s.size();) {
            if (i + 1 < s.size()) {
                auto it = pair_code.find({s[i], s[i + 1]});
                if (it != pair_code.end()) {
                    bytes.push_back(it->second);
                    i += 2;
                    continue;
                }
            }
            bytes.push_back(single[s[i]]);
            ++i;
        }
        bytes.push_back(0);
        return bytes;
    };

    std::vector<uint8_t> records, strings;
    uint64_t string_count = 0;
    if (!spec.records_path.empty() &&
        !read_records(spec.records_path, conv, records, report, error))
        return false;
    if (!spec.suffixes_path.empty() &&
        !read_suffixes(spec.suffixes_path, conv, strings, string_count, report, error))
        return false;

    // The index of a table: (first symbol, bucket count) pairs, then the second symbols.
    auto index_of = [](const Table &t) {
        std::vector<uint8_t> pairs_part, seconds;
        for (const auto &b : t.buckets) {
            uint8_t first = static_cast<uint8_t>(b.first >> 8);
            if (pairs_part.empty() || pairs_part[pairs_part.size() - 2] != first ||
                pairs_part.back() == 255) {
                pairs_part.push_back(first);
                pairs_part.push_back(0);
            }
            ++pairs_part.back();
            seconds.push_back(static_cast<uint8_t>(b.first & 0xFF));
        }
        return std::make_pair(pairs_part, seconds);
    };
    auto idx1 = index_of(t1), idx2 = index_of(t2);
    for (const auto *idx : {&idx1, &idx2}) {
        // A first symbol with more than 255 buckets would need two pairs, which the reader
        // rejects as out of order; a code page has fewer letters than that.
        std::set<uint8_t> firsts;
        for (size_t i = 0; i < idx->first.size(); i += 2)
            if (!firsts.insert(idx->first[i]).second) {
                error = "more than 255 buckets share a first symbol";
                return false;
            }
    }
    std::vector<std::vector<uint8_t>> texts1, texts2;
    for (const auto &b : t1.buckets)
        texts1.push_back(encode(b.second));
    for (const auto &b : t2.buckets)
        texts2.push_back(encode(b.second));

    if (bs == 0) {
        // Version 8 by default: the smallest power of two from 1024 on that holds the largest
        // bucket.
        size_t largest = 0;
        for (const auto *texts : {&texts1, &texts2})
            for (const auto &t : *texts)
                largest = std::max(largest, t.size());
        bs = 1024;
        while (bs < largest && bs < 32768)
            bs *= 2;
    }
    const int w = spec.version == 6 ? 2 : 4;
    const size_t n1 = texts1.size(), n2 = texts2.size();
    size_t head = 6 + (spec.version == 8 ? 8 : 0) + 9 * w + 512;
    head += n1 * w + idx1.first.size() + n1;
    if (n2)
        head += n2 * w + idx2.first.size() + n2;
    head += records.size() + strings.size();

    // Texts in ascending order, none crossing a block's end.
    std::vector<uint64_t> off1, off2;
    uint64_t at = head, t1size = 0, t2size = 0;
    auto place = [&](const std::vector<std::vector<uint8_t>> &texts, std::vector<uint64_t> &offs,
                     uint64_t &total) {
        for (const auto &t : texts) {
            if (t.size() > bs) {
                error = "a bucket does not fit in one block; use a larger block size";
                return false;
            }
            if (at % bs + t.size() > bs)
                at = (at / bs + 1) * bs;
            offs.push_back(at);
            at += t.size();
            total += t.size();
        }
        return true;
    };
    if (!place(texts1, off1, t1size) || !place(texts2, off2, t2size))
        return false;
    const uint64_t file_size = (at + bs - 1) / bs * bs;

    const uint64_t fields[9] = {n1,
                                t1size,
                                idx1.first.size(),
                                n2,
                                t2size,
                                idx2.first.size(),
                                records.size(),
                                strings.size(),
                                string_count};
    const uint64_t limit = w == 2 ? 0xFFFF : 0xFFFFFFFFull;
    for (uint64_t f : fields)
        if (f > limit) {
            error = "the patterns do not fit the version's field widths";
            return false;
        }
    if (file_size - 1 > limit && w == 2) {
        error = "the patterns do not fit the version's offsets; use version 7 or 8";
        return false;
    }

    out.clear();
    out.push_back(static_cast<uint8_t>(spec.version));
    out.push_back(static_cast<uint8_t>(language | (variant ? 0x80 : 0)));
    out.push_back('H');
    out.push_back('Y');
    out.push_back(has_shared ? shared_a : 0);
    out.push_back(has_shared ? shared_b : 0);
    if (spec.version == 8) {
        // The block size, then the file's minimum fragment lengths for hosts (left in the low
        // byte, right in the high byte, 0 for one not given) with their mark, which also says
        // how the entries match, then the block of a compound level (none here).
        put_int(out, bs, 2);
        const bool minimums = spec.left || spec.right;
        put_int(out, minimums ? uint64_t(spec.left) | uint64_t(spec.right) << 8 : 0, 2);
        put_int(out, longest ? MER_HYPH_LONGEST_MARK : minimums ? MER_HYPH_MINIMUMS_MARK : 0, 2);
        put_int(out, 0, 2);
    } else if (spec.left || spec.right) {
        report.add("minimums: not recorded (only version 8 has room for them)");
    }
    for (uint64_t f : fields)
        put_int(out, f, w);
    out.insert(out.end(), table_a, table_a + 256);
    out.insert(out.end(), table_b, table_b + 256);
    for (uint64_t o : off1)
        put_int(out, o, w);
    out.insert(out.end(), idx1.first.begin(), idx1.first.end());
    out.insert(out.end(), idx1.second.begin(), idx1.second.end());
    if (n2) {
        for (uint64_t o : off2)
            put_int(out, o, w);
        out.insert(out.end(), idx2.first.begin(), idx2.first.end());
        out.insert(out.end(), idx2.second.begin(), idx2.second.end());
    }
    out.insert(out.end(), records.begin(), records.end());
    out.insert(out.end(), strings.begin(), strings.end());
    out.resize(file_size, 0);
    for (size_t i = 0; i < n1; ++i)
        std::copy(texts1[i].begin(), texts1[i].end(), out.begin() + static_cast<long>(off1[i]));
    for (size_t i = 0; i < n2; ++i)
        std::copy(texts2[i].begin(), texts2[i].end(), out.begin() + static_cast<long>(off2[i]));
    report.add("file bytes", file_size);
    return true;
}

// Adds a report under a heading: the compound level's counts beside those of the file.
void add_report(Report &to, const Report &from, const std::string &heading) {
    for (const auto &c : from.counts)
        to.add(heading + c.first, c.second);
    for (const auto &n : from.notes)
        to.note(heading + n);
}

} // namespace

bool CompilePatterns(const std::string &input, const Options &options, std::vector<uint8_t> &out,
                     Report &report, std::string &error) {
    if (!mer_lang_valid(options.language)) {
        error = "the language must be an engine language (1-39)";
        return false;
    }
    if (options.version < 6 || options.version > 8) {
        error = "the version must be 6, 7 or 8";
        return false;
    }
    uint32_t bs = options.version == 8 ? options.block_size : 1024;
    if (bs != 0 && (bs < 16 || bs > 0xFFFF)) {
        error = "the block size must be 16 to 65535";
        return false;
    }
    Converter conv(options.language);
    if (!conv.valid()) {
        error = "no letter tables for the language";
        return false;
    }

    Source src;
    if (!read_source(input, src, report, error))
        return false;
    // A NEXTLEVEL file is compiled with both levels unless one level is asked for.
    const bool two_levels = src.levels.size() == 2 && options.level < 0;
    size_t take = options.level < 0 ? src.levels.size() - 1 : static_cast<size_t>(options.level);
    if (take >= src.levels.size()) {
        error = "the file has no such pattern level";
        return false;
    }
    for (size_t l = 0; l < src.levels.size(); ++l)
        if (l != take && !(two_levels && l == 0))
            report.add("dropped: pattern of another level", src.levels[l].size());
    if (two_levels && options.version != 8) {
        error = "a file of two levels (NEXTLEVEL) is written as version 8 (or take one level "
                "with --level)";
        return false;
    }

    const std::string name = tools::Printable(input, 200);
    LevelSpec spec;
    spec.left = src.left;
    spec.right = src.right;
    spec.minimum_patterns = options.minimum_patterns && !two_levels;
    spec.parts = two_levels;
    spec.matching = options.matching;
    spec.records_path = options.records_path;
    spec.suffixes_path = options.suffixes_path;
    spec.version = options.version;
    spec.block_size = bs;
    const std::vector<Pattern> patterns = parse_level(src.levels[take], conv, report);
    if (!compile_level(patterns, spec, conv, options.language, options.variant, name, report, out,
                       error))
        return false;
    if (!two_levels)
        return true;

    // The compound level: a pattern file of its own after the file's, from a 1024-byte block on,
    // its minimums those of the parts next to a compound break; the file's header names the
    // block (and carries a mark, so that it is read).
    Report compound_report;
    const std::vector<Pattern> compound = parse_level(src.levels[0], conv, compound_report);
    LevelSpec compound_spec;
    compound_spec.left = src.compound_left;
    compound_spec.right = src.compound_right;
    compound_spec.minimum_patterns = false;
    // Only the engine reads a compound level: it is written for the longest match unless asked
    // otherwise, which for patterns that carry the values inside them gives the same and keeps
    // the breaks of long patterns beyond their twelfth letter.
    compound_spec.matching =
        options.matching == Matching::Auto ? Matching::Longest : options.matching;
    compound_spec.block_size = bs;
    std::vector<uint8_t> second;
    if (!compile_level(compound, compound_spec, conv, options.language, options.variant,
                       name + " (compound level)", compound_report, second, error))
        return false;
    add_report(report, compound_report, "compound level: ");
    out.resize((out.size() + MER_BLOCK_SIZE - 1) / MER_BLOCK_SIZE * MER_BLOCK_SIZE, 0);
    const uint64_t block = out.size() / MER_BLOCK_SIZE;
    if (block > 0xFFFF) {
        error = "the patterns are too large for the block number of a compound level";
        return false;
    }
    if (out[HEADER_MARK] == 0 && out[HEADER_MARK + 1] == 0) {
        out[HEADER_MARK] = static_cast<uint8_t>(MER_HYPH_MINIMUMS_MARK & 0xFF);
        out[HEADER_MARK + 1] = static_cast<uint8_t>(MER_HYPH_MINIMUMS_MARK >> 8);
    }
    out[HEADER_COMPOUND_BLOCK] = static_cast<uint8_t>(block & 0xFF);
    out[HEADER_COMPOUND_BLOCK + 1] = static_cast<uint8_t>(block >> 8);
    out.insert(out.end(), second.begin(), second.end());
    report.counts["file bytes"] = out.size();
    return true;
}

} // namespace quorlex::mkhyp
