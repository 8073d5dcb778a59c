// The OpenOffice-style thesaurus that mkths compiles (Debian's mythes-en-us, for one): the
// text of its .dat file and the cross-check of its .idx file.
//
// .dat: the first line names the encoding ("UTF-8" or "ISO8859-1"); then each headword line
// "headword|count" is followed by `count` meaning lines "(pos)|term|term...". A term may end in
// " (generic term)", " (similar term)", " (related term)" or " (antonym)". Our one addition:
// the first field may carry the meaning's text after the part of speech: "(noun) a small dog".
// .idx: the encoding, the number of headwords, then "headword|byte offset" of each headword
// line in the .dat file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace mkths {

// The relations of a meaning's terms, and the tags that name them.
constexpr int kSynonyms = 0;
constexpr int kGeneric = 1;
constexpr int kSimilar = 2;
constexpr int kRelated = 3;
constexpr int kAntonyms = 4;
constexpr int kRelations = 5;

struct SourceTerm {
    std::string text; // UTF-8, the tag removed
    int relation = kSynonyms;
};

struct SourceMeaning {
    std::uint32_t pos = 0; // part-of-speech index
    std::string text;      // UTF-8, may be empty
    std::vector<SourceTerm> terms;
    std::size_t line = 0;
};

struct SourceHeadword {
    std::string word; // UTF-8
    std::vector<SourceMeaning> meanings;
    std::size_t line = 0;
};

// A source that cannot be read: its file, line and what is wrong.
struct SourceError : std::runtime_error {
    SourceError(const std::string &file, std::size_t line, const std::string &what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

// True when UTF-8 text holds a control character (U+0000-U+001F, U+007F-U+009F): the engine
// gives such bytes meanings of its own (byte 16 joins alternatives, byte 8 the parts of a pair,
// U+0080-U+009F stand for escapes), so no source text may hold one.
bool has_control_character(const std::string &text);

// The part-of-speech index of a source name ("noun", "adj", ...); -1 for an unknown name.
int pos_index(const std::string &name);

// Reads a .dat file; throws SourceError for malformed input.
std::vector<SourceHeadword> read_thesaurus(const std::string &path);
// Checks an .idx file against the headwords read from its .dat file (whose lines start at the
// byte offsets given in `offsets`); throws SourceError on a mismatch.
void check_index(const std::string &path, const std::vector<SourceHeadword> &headwords,
                 const std::vector<std::uint64_t> &offsets);
// The same reading that also gives each headword line's byte offset.
std::vector<SourceHeadword> read_thesaurus(const std::string &path,
                                           std::vector<std::uint64_t> *offsets);

} // namespace mkths
