/*
 * Turns a text thesaurus into headword, meaning and term records held as UTF-8, and checks its
 * index file against them. Both readers go through a LineReader, whose line number feeds the error
 * messages and whose byte offset ties the index to the thesaurus. read_encoding has to take the
 * first line before any other, since decode depends on its result. read_thesaurus then reads a
 * headword line and as many meaning lines as it announces; check_index needs the offsets gathered
 * on the way, in the order of the headwords. The first malformed line ends the reading with a
 * SourceError, so no partial list is returned.
 */
#include "mkths/source_thesaurus.h"

#include <cctype>
#include <fstream>
#include <map>

#include "engine/thesaurus/pos_labels.h"

namespace mkths {

namespace {

using namespace quorlex;

// The tag text includes its leading blank, so cutting it off leaves no blank at the end of the
// term.
struct Tag {
    const char *text;
    int relation;
};
const Tag kTags[] = {
    {" (generic term)", kGeneric},
    {" (similar term)", kSimilar},
    {" (related term)", kRelated},
    {" (antonym)", kAntonyms},
};

struct PosName {
    const char *name;
    std::uint32_t pos;
};
// The names of the source's parts of speech: the mythes names and our own for the other
// indexes.
const PosName kPosNames[] = {
    {"adj", MER_POS_ADJECTIVE},
    {"adjective", MER_POS_ADJECTIVE},
    {"adj-other", MER_POS_ADJECTIVE_OTHER},
    {"adv", MER_POS_ADVERB},
    {"adverb", MER_POS_ADVERB},
    {"conj", MER_POS_CONJUNCTION},
    {"interj", MER_POS_INTERJECTION},
    {"noun", MER_POS_NOUN},
    {"proper-noun", MER_POS_PROPER_NOUN},
    {"noun-own-plural", MER_POS_NOUN_OWN_PLURAL},
    {"prep", MER_POS_PREPOSITION},
    {"pron", MER_POS_PRONOUN},
    {"verb", MER_POS_VERB},
    {"verb-own-past", MER_POS_VERB_OWN_PAST},
    {"verb-fixed", MER_POS_VERB_FIXED},
};

// Splits a line at "|".
std::vector<std::string> fields(const std::string &line) {
    // There is one more field than there are bars, and empty fields are kept: "a||b" gives "a", ""
    // and "b". An empty line gives one empty field, so callers may read field 0 without a check.
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = line.find('|', start);
        out.push_back(
            line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return out;
        start = bar + 1;
    }
}

// Latin-1 bytes as UTF-8.
std::string latin1_to_utf8(const std::string &s) {
    std::string out;
    for (unsigned char c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            // The top two bits go into the lead byte and the low six into the second: 0xE9 becomes
            // 0xC3 0xA9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool valid_utf8(const std::string &s) {
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The sequence length follows from the lead byte's high bits. A continuation byte
        // (10xxxxxx) in lead position matches none of them and gives 0, which is refused below.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // The length is checked first so that the loop below cannot read past the end when the
        // text stops inside a sequence.
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += n;
    }
    return true;
}

std::string lower_ascii(std::string s) {
    for (char &c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Reads lines with their byte offsets; a CR before the LF is dropped.
struct LineReader {
    std::ifstream in;
    std::uint64_t offset = 0;
    std::size_t number = 0;
    explicit LineReader(const std::string &path) : in(path, std::ios::binary) {}
    bool next(std::string &line, std::uint64_t *start = nullptr) {
        // Taken before the read, so it is the offset of the line's first byte.
        if (start)
            *start = offset;
        if (!std::getline(in, line))
            return false;
        // Counted before the CR is dropped, because offsets refer to the bytes in the file.
        // getline removes the LF without storing it, hence the 1; a last line without an LF sets
        // eof and adds nothing. "ab" with CR LF advances the offset by 4.
        offset += line.size() + (in.eof() ? 0 : 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }
};

// The text of the source in its encoding, as UTF-8.
struct Encoding {
    bool latin1 = false;
    std::string name;
};

// Must be the first read from r. The name is compared without regard to case but otherwise
// exactly, so blanks around it or a byte order mark before it make the encoding unknown.
Encoding read_encoding(LineReader &r, const std::string &path) {
    std::string line;
    if (!r.next(line))
        throw SourceError(path, 1, "empty file: the first line names the encoding");
    Encoding e;
    e.name = line;
    const std::string n = lower_ascii(line);
    if (n == "iso8859-1" || n == "iso-8859-1" || n == "latin1")
        e.latin1 = true;
    else if (n != "utf-8" && n != "utf8")
        throw SourceError(path, 1, "unknown encoding \"" + line + "\" (UTF-8 or ISO8859-1)");
    return e;
}

std::string decode(const Encoding &e, const std::string &s, const std::string &path,
                   std::size_t line) {
    if (e.latin1)
        return latin1_to_utf8(s);
    if (!valid_utf8(s))
        throw SourceError(path, line, "not UTF-8");
    return s;
}

// A decimal number of at most `digits` digits.
bool parse_number(const std::string &s, std::size_t *out, std::size_t digits = 6) {
    // The length limit also keeps the sum below from overflowing. Leading zeros count as digits,
    // and *out is left alone on failure.
    if (s.empty() || s.size() > digits)
        return false;
    std::size_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + static_cast<std::size_t>(c - '0');
    }
    *out = v;
    return true;
}

} // namespace

bool has_control_character(const std::string &text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        // U+0080 to U+009F are the byte pairs C2 80 to C2 9F in UTF-8, so the text has to be
        // decoded before this test.
        if (b < 0x20 || b == 0x7F || (b == 0xC2 && next >= 0x80 && next <= 0x9F))
            return true;
    }
    return false;
}

int pos_index(const std::string &name) {
    // The comparison is exact, case included: "Noun" is unknown.
    for (const PosName &p : kPosNames)
        if (name == p.name)
            return static_cast<int>(p.pos);
    return -1;
}

std::vector<SourceHeadword> read_thesaurus(const std::string &path,
                                           std::vector<std::uint64_t> *offsets) {
    LineReader r(path);
    if (!r.in)
        throw SourceError(path, 0, "cannot read the file");
    const Encoding enc = read_encoding(r, path);
    std::vector<SourceHeadword> out;
    std::string line;
    std::uint64_t start = 0;
    while (r.next(line, &start)) {
        if (line.empty())
            throw SourceError(path, r.number, "an empty line where a headword line belongs");
        // The last bar separates the count, so a headword may itself contain a bar. A count of 0
        // is accepted and gives a headword without meanings.
        const std::size_t bar = line.rfind('|');
        std::size_t count = 0;
        if (bar == std::string::npos || bar == 0 || !parse_number(line.substr(bar + 1), &count))
            throw SourceError(path, r.number, "a headword line is \"headword|count\"");
        SourceHeadword h;
        h.word = decode(enc, line.substr(0, bar), path, r.number);
        if (has_control_character(h.word))
            throw SourceError(path, r.number, "a control character inside a headword");
        h.line = r.number;
        for (std::size_t m = 0; m < count; ++m) {
            // A failed read does not advance the line number, so the error names the line that
            // would have come next.
            if (!r.next(line))
                throw SourceError(path, r.number + 1,
                                  "the file ends before meaning " + std::to_string(m + 1) +
                                      " of \"" + h.word + "\"");
            const std::string text = decode(enc, line, path, r.number);
            if (has_control_character(text))
                throw SourceError(path, r.number, "a control character inside a meaning line");
            // Splitting after decoding is sound because the byte of "|" does not occur inside a
            // multi-byte UTF-8 sequence.
            const std::vector<std::string> f = fields(text);
            SourceMeaning meaning;
            meaning.line = r.number;
            // The part of speech: "(name)", "(name) text", "-" or empty.
            const std::string &first = f[0];
            if (first == "-" || first.empty()) {
                meaning.pos = MER_POS_NONE;
            } else if (first[0] == '(') {
                const std::size_t close = first.find(')');
                if (close == std::string::npos)
                    throw SourceError(path, r.number, "a part of speech is \"(name)\"");
                const int pos = pos_index(first.substr(1, close - 1));
                if (pos < 0)
                    throw SourceError(path, r.number,
                                      "unknown part of speech \"" + first.substr(1, close - 1) +
                                          "\"");
                meaning.pos = static_cast<std::uint32_t>(pos);
                // For "(noun) a small dog" close is 5, the name is the 4 characters from 1, and
                // the text starts at 7 once the blank is skipped. "(noun)" alone leaves the text
                // empty.
                std::size_t text = close + 1;
                while (text < first.size() && first[text] == ' ')
                    ++text;
                meaning.text = first.substr(text);
                while (!meaning.text.empty() && meaning.text.back() == ' ')
                    meaning.text.pop_back();
            } else {
                throw SourceError(path, r.number,
                                  "a meaning line starts with \"(part of speech)|\"");
            }
            if (f.size() < 2)
                throw SourceError(path, r.number, "a meaning without terms");
            for (std::size_t i = 1; i < f.size(); ++i) {
                SourceTerm t;
                t.text = f[i];
                for (const Tag &tag : kTags) {
                    const std::string s = tag.text;
                    // The term must be longer than the tag, so a field that is nothing but a tag
                    // stays as an ordinary term. "cat (generic term)" becomes "cat" with kGeneric.
                    // One tag at most is removed.
                    if (t.text.size() > s.size() &&
                        t.text.compare(t.text.size() - s.size(), s.size(), s) == 0) {
                        t.text.erase(t.text.size() - s.size());
                        t.relation = tag.relation;
                        break;
                    }
                }
                // Reached for two bars in a row or a bar at the end of the line.
                if (t.text.empty())
                    throw SourceError(path, r.number, "an empty term");
                meaning.terms.push_back(std::move(t));
            }
            h.meanings.push_back(std::move(meaning));
        }
        // Added together with the headword, so offsets[i] belongs to the i-th headword if the
        // vector was empty at the start; it is not cleared here.
        if (offsets)
            offsets->push_back(start);
        out.push_back(std::move(h));
    }
    return out;
}

std::vector<SourceHeadword> read_thesaurus(const std::string &path) {
    return read_thesaurus(path, nullptr);
}

void check_index(const std::string &path, const std::vector<SourceHeadword> &headwords,
                 const std::vector<std::uint64_t> &offsets) {
    LineReader r(path);
    if (!r.in)
        throw SourceError(path, 0, "cannot read the file");
    const Encoding enc = read_encoding(r, path);
    std::string line;
    std::size_t count = 0;
    if (!r.next(line) || !parse_number(line, &count))
        throw SourceError(path, 2, "the second line gives the number of headwords");
    if (count != headwords.size())
        throw SourceError(path, 2,
                          "the index counts " + std::to_string(count) +
                              " headwords, the thesaurus has " + std::to_string(headwords.size()));
    // Maps a line's offset to its headword's position, so index entries may come in another order
    // than the thesaurus lines.
    std::map<std::uint64_t, std::size_t> at;
    for (std::size_t i = 0; i < offsets.size(); ++i)
        at[offsets[i]] = i;
    for (std::size_t i = 0; i < count; ++i) {
        if (!r.next(line))
            throw SourceError(path, r.number + 1, "the index ends early");
        const std::size_t bar = line.rfind('|');
        std::size_t offset = 0;
        // Offsets may have 15 digits, as the default of 6 would stop at byte 999999.
        if (bar == std::string::npos || !parse_number(line.substr(bar + 1), &offset, 15))
            throw SourceError(path, r.number, "an index line is \"headword|offset\"");
        const std::string word = decode(enc, line.substr(0, bar), path, r.number);
        const auto it = at.find(offset);
        // Both words are UTF-8 here, each decoded by its own file's encoding line, so the two
        // files may differ in encoding. The offset must be exactly where a headword line starts;
        // one inside a line or at a meaning line is not in the map.
        if (it == at.end() || headwords[it->second].word != word)
            throw SourceError(path, r.number,
                              "\"" + word + "\" does not start a headword line at offset " +
                                  std::to_string(offset));
    }
}

} // namespace mkths
