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

// Adds an inflection of `kind` or the variant of one: a variant leads to its base only.
void inflection_or_variant(Exceptions &e, const Bytes &form, const Bytes &base, std::uint8_t kind,
                           bool variant) {
    if (!variant) {
        inflection(e.store, form, base, kind);
        return;
    }
    add(e.store, form, static_cast<std::uint8_t>(kind + 1), base);
    ++e.counts.variants;
}

// Which of a verb base's listed past forms other than the "ed" forms are past participles: of
// several, one in "n" or "ne" ("gone", "taken") or the "u" form of an "a"/"u" pair ("sang",
// "sung"); a single form is one when it is shaped as a participle only ("shown", "proven",
// "shorn"), never a past ("shone", "ran").
std::vector<bool> participles(const std::vector<Bytes> &other) {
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
    std::vector<bool> out(other.size());
    for (std::size_t i = 0; i < other.size(); ++i) {
        const Bytes &f = other[i];
        if (participle[i] >= 0)
            out[i] = participle[i] == 1;
        else if (other.size() > 1)
            out[i] = ends(f, "n") || ends(f, "ne");
        else
            out[i] = ends(f, "en") || ends(f, "wn") || ends(f, "rn");
    }
    return out;
}

// The past forms of a verb base. Without a regular past ("go": "went", "gone"): the "ed" forms,
// and the other forms when they are all pasts or all participles, serve as past and past
// participle alike; otherwise the participles are past participles and the rest pasts. Beside
// a regular past ("spell": "spelt" beside "spelled"; "show": "shown" beside "showed"): a past
// participle is the base's irregular participle and the regular form its past; every other
// form is a variant (of past and past participle alike when no participle is listed) that leads
// to its base only.
void verb_pasts(Exceptions &e, const Bytes &base, const std::vector<Bytes> &forms, bool regular) {
    Store &store = e.store;
    auto both = [&](const Bytes &f) {
        if (!regular)
            add(store, base, MER_EN_PAST_BOTH, f);
        else
            ++e.counts.variants;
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
    const std::vector<bool> participle = participles(other);
    const std::size_t count = std::count(participle.begin(), participle.end(), true);
    for (std::size_t i = 0; i < other.size(); ++i) {
        const Bytes &f = other[i];
        if (regular && participle[i]) {
            inflection(store, f, base, MER_EN_PAST_PARTICIPLE);
        } else if (regular) {
            add(store, f, MER_EN_PAST + 1, base);
            if (count == 0)
                add(store, f, MER_EN_PAST_PARTICIPLE + 1, base);
            ++e.counts.variants;
        } else if (other.size() == 1 || count == 0 || count == other.size()) {
            both(f);
        } else {
            inflection(store, f, base, participle[i] ? MER_EN_PAST_PARTICIPLE : MER_EN_PAST);
        }
    }
}

bool is(const Bytes &w, const char *s) {
    return w.size() == std::char_traits<char>::length(s) &&
           std::equal(w.begin(), w.end(), reinterpret_cast<const uint8_t *>(s));
}

} // namespace

void read_exceptions(const std::string &path, ExceptionList list, const Converter &convert,
                     Exceptions &out) {
    ExceptionCounts &counts = out.counts;
    std::ifstream in(path);
    if (!in)
        throw SourceError(path, 0, "cannot read the file");
    std::string line;
    std::size_t number = 0;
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
            if (has_control_character(w))
                throw SourceError(path, number, "a control character inside a word");
            std::replace(w.begin(), w.end(), '_', ' ');
            Bytes b;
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
        ExceptionLine l{list, words[0], {}};
        for (std::size_t i = 1; i < words.size(); ++i)
            if (words[i] != l.form)
                l.bases.push_back(words[i]);
        if (l.bases.empty())
            out.own.insert(l.form);
        else
            out.lines.push_back(std::move(l));
    }
}

void finish_exceptions(Exceptions &e, const ExceptionWords &words) {
    std::map<Bytes, std::vector<Bytes>> pasts; // verb base -> its past forms
    for (const ExceptionLine &l : e.lines) {
        const Bytes &form = l.form;
        for (const Bytes &base : l.bases) {
            switch (l.list) {
            case ExceptionList::Nouns:
                // The regular "s" form of a base with a verb sense may be its third person
                // only ("mouses"): its listed plural stays the plural.
                inflection_or_variant(e, form, base, MER_EN_PLURAL,
                                      !words.verb(base) && words.regular(base, MER_EN_PLURAL));
                break;
            case ExceptionList::Adjectives:
            case ExceptionList::Adverbs: {
                const std::uint8_t kind =
                    ends(form, "st") ? MER_EN_SUPERLATIVE : MER_EN_COMPARATIVE;
                inflection_or_variant(e, form, base, kind, words.regular(base, kind));
                break;
            }
            case ExceptionList::Verbs:
                if (is(base, "be") && is(form, "am"))
                    inflection(e.store, form, base, MER_EN_BE_AM);
                else if (is(base, "be") && is(form, "are"))
                    inflection(e.store, form, base, MER_EN_BE_ARE);
                else if (ends(form, "ing"))
                    inflection_or_variant(e, form, base, MER_EN_PRESENT_PARTICIPLE,
                                          words.regular(base, MER_EN_PRESENT_PARTICIPLE));
                else if (ends(form, "s") && !ends(form, "was"))
                    inflection_or_variant(e, form, base, MER_EN_THIRD_PERSON,
                                          words.regular(base, MER_EN_THIRD_PERSON));
                else
                    pasts[base].push_back(form);
                break;
            }
        }
    }
    for (const auto &[base, forms] : pasts)
        verb_pasts(e, base, forms, words.regular(base, MER_EN_PAST));
    // A form that is its own base and nothing else is neither analysed nor produced.
    for (const Bytes &f : e.own)
        if (!e.store.count(f))
            add(e.store, f, MER_EN_NO_ANALYSIS, f);
}

} // namespace mkths
