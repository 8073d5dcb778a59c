// The irregular forms of WordNet's exception lists (Debian's wordnet-base:
// /usr/share/wordnet/{verb,noun,adj,adv}.exc), turned into the (kind, words) pairs of the
// thesaurus's irregular-form store. Each line is an inflected form and its base forms,
// blanks written as "_". An odd kind on a base gives its inflected form of that kind
// ("go": 3 "went"), the next even kind on the inflected form its base ("went": 4 "go"); kind 0
// marks a form that is its own base ("gas gas"), which must not be analysed.
//
// The lists name variants beside regular forms too ("spelt" beside "spelled", "brethren"
// beside "brothers", "cancelled" beside "canceled"). The store holds a base's truly irregular
// forms only: a form that the English rules make from the base as well, or a listed form
// beside which the rules make a regular one, leads to its base (its even kind) but is no form
// of the base (no odd kind), so that the base keeps its regular form for the analysis and for
// the inflection of related words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace mkths {

using Bytes = std::vector<std::uint8_t>;
// word -> kind -> words, in code-page bytes.
using Store = std::map<Bytes, std::map<std::uint8_t, std::vector<Bytes>>>;
// Converts UTF-8 text to the thesaurus's code page: false when it has no engine form.
using Converter = std::function<bool(const std::string &, Bytes &)>;

enum class ExceptionList { Verbs, Nouns, Adjectives, Adverbs };

struct ExceptionCounts {
    std::size_t lines = 0;
    std::size_t skipped = 0;  // lines whose words the code page cannot hold
    std::size_t variants = 0; // forms beside a regular form: they lead to their base only
};

// One line of a list: the form and its bases other than itself.
struct ExceptionLine {
    ExceptionList list;
    Bytes form;
    std::vector<Bytes> bases;
};

struct Exceptions {
    Store store;
    std::vector<ExceptionLine> lines;
    std::set<Bytes> own; // forms given as their own base
    ExceptionCounts counts;
};

// What the finished store needs to know of the thesaurus's words.
struct ExceptionWords {
    // True when the English rules make a form of `kind` from `base` that is a word of the
    // thesaurus (a regular form exists beside any listed one).
    std::function<bool(const Bytes &base, std::uint8_t kind)> regular;
    // True when the base has a verb sense: its regular "s" form may be a third person only.
    std::function<bool(const Bytes &base)> verb;
};

// Reads the lines of one exception list; throws SourceError for a line that is not a form and
// at least one base, or that holds a control character.
void read_exceptions(const std::string &path, ExceptionList list, const Converter &convert,
                     Exceptions &out);
// After the last list and once the thesaurus's words are known: the store's entries.
void finish_exceptions(Exceptions &e, const ExceptionWords &words);

} // namespace mkths
