/*
 * Turns lists of irregular word forms into a two-way store, where a base leads to its forms and a
 * form leads back to its base. read_exceptions takes one list per call and stores most pairs as it
 * reads them, but holds back verb pasts until the list ends, because their roles depend on one
 * another. Forms that name just themselves collect in a set shared by the calls. finish_exceptions
 * must therefore run after the last list, when it is known which of them have other entries.
 */
#include "mkths/exceptions.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/thesaurus/english.h"
#include "mkths/source_thesaurus.h"

namespace mkths {

namespace {

using namespace quorlex;

// A pair that is already present is left alone, so a repeated line adds nothing, and the words
// keep the order in which they first came.
void add(Store &store, const Bytes &word, std::uint8_t kind, const Bytes &other) {
    auto &words = store[word][kind];
    if (std::find(words.begin(), words.end(), other) == words.end())
        words.push_back(other);
}

// The length test comes first because w.end() - n would point before the start of a shorter word.
bool ends(const Bytes &w, const char *s) {
    const std::size_t n = std::char_traits<char>::length(s);
    return w.size() >= n && std::equal(w.end() - n, w.end(), reinterpret_cast<const uint8_t *>(s));
}

// Adds an inflection of `kind` both ways.
void inflection(Store &store, const Bytes &form, const Bytes &base, std::uint8_t kind) {
    add(store, base, kind, form);
    add(store, form, static_cast<std::uint8_t>(kind + 1), base);
}

// The past forms of one verb base: "ed" forms, and a single other form, serve as past and past
// participle; of several other forms a past participle is one in "n" or "ne" ("gone", "taken"),
// or the "u" form of an "a"/"u" pair ("sang", "sung"), and the others are past forms.
void verb_pasts(Store &store, const Bytes &base, const std::vector<Bytes> &forms) {
    // The base gets the form once, under the combined kind, while the form gets the base twice,
    // under the reverse kinds of past and of past participle.
    auto both = [&](const Bytes &f) {
        add(store, base, MER_EN_PAST_BOTH, f);
        add(store, f, MER_EN_PAST + 1, base);
        add(store, f, MER_EN_PAST_PARTICIPLE + 1, base);
    };
    std::vector<Bytes> other;
    for (const Bytes &f : forms) {
        if (ends(f, "ed"))
            both(f);
        else
            other.push_back(f);
    }
    if (other.empty())
        return;
    if (other.size() == 1) {
        both(other[0]);
        return;
    }
    std::vector<int> participle(other.size(), -1); // 1 participle, 0 past, -1 not known
    for (std::size_t i = 0; i < other.size(); ++i)
        for (std::size_t j = 0; j < other.size(); ++j) {
            const Bytes &a = other[i], &u = other[j];
            if (i == j || a.size() != u.size())
                continue;
            std::size_t diff = 0, at = 0;
            for (std::size_t k = 0; k < a.size(); ++k)
                if (a[k] != u[k]) {
                    ++diff;
                    at = k;
                }
            if (diff == 1 && a[at] == 'a' && u[at] == 'u') {
                participle[i] = 0;
                participle[j] = 1;
            }
        }
    // Endings decide just what the pair test left open. "began" and "begun" both end in "n", so
    // endings alone would make both participles; the pair test has already set them to 0 and 1.
    for (std::size_t i = 0; i < other.size(); ++i)
        if (participle[i] < 0)
            participle[i] = ends(other[i], "n") || ends(other[i], "ne") ? 1 : 0;
    const std::size_t participles = std::count(participle.begin(), participle.end(), 1);
    // If the forms all fall on one side, nothing tells them apart and each serves as both. "went"
    // and "gone" give 0 and 1, so they go on to the split below.
    if (participles == 0 || participles == other.size()) {
        for (const Bytes &f : other)
            both(f);
        return;
    }
    for (std::size_t i = 0; i < other.size(); ++i)
        inflection(store, other[i], base, participle[i] ? MER_EN_PAST_PARTICIPLE : MER_EN_PAST);
}

} // namespace

void read_exceptions(const std::string &path, ExceptionList list, const Converter &convert,
                     Exceptions &out) {
    Store &store = out.store;
    ExceptionCounts &counts = out.counts;
    std::ifstream in(path);
    if (!in)
        throw SourceError(path, 0, "cannot read the file");
    std::string line;
    std::size_t number = 0;
    // One verb's past forms may stand on separate lines, and verb_pasts has to see them together,
    // so they are gathered here until the file is read.
    std::map<Bytes, std::vector<Bytes>> pasts; // verb base -> its past forms
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        std::istringstream ls(line);
        std::vector<Bytes> words;
        bool ok = true;
        for (std::string w; ls >> w;) {
            std::replace(w.begin(), w.end(), '_', ' ');
            Bytes b;
            // After a failure the remaining words are still pushed, as empty ones, so the count
            // tested below stays right and a line with too few words throws even if it cannot be
            // converted.
            ok = ok && convert(w, b) && !b.empty();
            words.push_back(b);
        }
        if (words.size() < 2)
            throw SourceError(path, number, "an exception line is a form and its base forms");
        ++counts.lines;
        if (!ok) {
            ++counts.skipped;
            continue;
        }
        const Bytes &form = words[0];
        std::vector<Bytes> bases;
        for (std::size_t i = 1; i < words.size(); ++i)
            if (words[i] != form)
                bases.push_back(words[i]);
        // "gas gas" leaves no base. It is noted here and not stored yet, since a later line or
        // list may still use the word.
        if (bases.empty()) {
            out.own.insert(form);
            continue;
        }
        for (const Bytes &base : bases) {
            switch (list) {
            case ExceptionList::Nouns:
                inflection(store, form, base, MER_EN_PLURAL);
                break;
            case ExceptionList::Adjectives:
            case ExceptionList::Adverbs:
                inflection(store, form, base,
                           ends(form, "st") ? MER_EN_SUPERLATIVE : MER_EN_COMPARATIVE);
                break;
            case ExceptionList::Verbs:
                // The order of these tests matters: "is" reaches the "s" test, which has to let
                // "was" through to the past forms, where it joins "were" and "been".
                if (base == Bytes{'b', 'e'} && form == Bytes{'a', 'm'})
                    inflection(store, form, base, MER_EN_BE_AM);
                else if (base == Bytes{'b', 'e'} && form == Bytes{'a', 'r', 'e'})
                    inflection(store, form, base, MER_EN_BE_ARE);
                else if (ends(form, "ing"))
                    inflection(store, form, base, MER_EN_PRESENT_PARTICIPLE);
                else if (ends(form, "s") && !ends(form, "was"))
                    inflection(store, form, base, MER_EN_THIRD_PERSON);
                else
                    pasts[base].push_back(form);
                break;
            }
        }
    }
    for (const auto &[base, forms] : pasts)
        verb_pasts(store, base, forms);
}

void finish_exceptions(Exceptions &e) {
    // A form that is its own base and nothing else is neither analysed nor produced.
    for (const Bytes &f : e.own)
        if (!e.store.count(f))
            add(e.store, f, MER_EN_NO_ANALYSIS, f);
}

} // namespace mkths
