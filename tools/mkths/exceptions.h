// The irregular forms of WordNet's exception lists (Debian's wordnet-base:
// /usr/share/wordnet/{verb,noun,adj,adv}.exc), turned into the (kind, words) pairs of the
// thesaurus's irregular-form store. Each line is an inflected form and its base forms,
// blanks written as "_". An odd kind on a base gives its inflected form of that kind
// ("go": 3 "went"), the next even kind on the inflected form its base ("went": 4 "go"); kind 0
// marks a form that is its own base ("gas gas"), which must not be analysed.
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
    std::size_t skipped = 0; // lines whose words the code page cannot hold
};

struct Exceptions {
    Store store;
    std::set<Bytes> own; // forms given as their own base
    ExceptionCounts counts;
};

// Adds the forms of one exception list; throws SourceError for a line that is not a form and
// at least one base.
void read_exceptions(const std::string &path, ExceptionList list, const Converter &convert,
                     Exceptions &out);
// After the last list: the forms that are only their own base get kind 0.
void finish_exceptions(Exceptions &e);

} // namespace mkths
