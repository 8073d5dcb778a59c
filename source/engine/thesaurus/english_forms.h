// The small tools of the English rules: a bounded word under construction, a produced form
// that may hold alternatives, and the two ways the rules try forms (the first that the lexicon
// check accepts, or every one it accepts). Used only by the English hook files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "engine/thesaurus/analysis.h"

namespace quorlex {
namespace english {

// Room of a word under construction; a word that outgrows it is no word.
constexpr std::size_t kRoom = 96;

struct Word {
    char s[kRoom];
    std::size_t n = 0;
    bool ok = true;

    Word() { s[0] = 0; }
    explicit Word(const char *text) : Word(text, std::strlen(text)) {}
    Word(const char *text, std::size_t len) {
        s[0] = 0;
        add(text, len);
    }
    Word &add(const char *text, std::size_t len) {
        if (!ok || n + len >= kRoom) {
            ok = false;
            return *this;
        }
        std::memcpy(s + n, text, len);
        n += len;
        s[n] = 0;
        return *this;
    }
    Word &add(const char *text) { return add(text, std::strlen(text)); }
    Word &add(char c) { return add(&c, 1); }
    // The word plus a text.
    Word operator+(const char *text) const {
        Word w = *this;
        return w.add(text);
    }
    Word operator+(char c) const {
        Word w = *this;
        return w.add(c);
    }
    // The word without its last k bytes.
    Word cut(std::size_t k) const { return k <= n ? Word(s, n - k) : Word(); }
    // The byte k places before the last (0 when the word is shorter).
    char last(std::size_t k = 0) const { return k < n ? s[n - 1 - k] : 0; }
    bool ends(const char *text) const {
        const std::size_t len = std::strlen(text);
        return len <= n && std::memcmp(s + n - len, text, len) == 0;
    }
    bool doubled() const { return n >= 2 && s[n - 1] == s[n - 2]; }
    bool operator==(const Word &o) const { return n == o.n && std::memcmp(s, o.s, n) == 0; }
};

inline bool one_of(char c, const char *set) { return c && std::strchr(set, c) != nullptr; }
inline bool vowel(char c) { return one_of(c, "aeiouy"); }

// A produced form: one word or several joined by MER_ALTERNATIVE, at most 255 bytes.
struct Form {
    char s[256];
    std::size_t n = 0;
    Form() { s[0] = 0; }
    bool empty() const { return n == 0; }
    // Adds an alternative; one that does not fit is left out.
    void add(const char *text, std::size_t len) {
        const std::size_t sep = n ? 1 : 0;
        if (n + sep + len >= sizeof s)
            return;
        if (sep)
            s[n++] = static_cast<char>(MER_ALTERNATIVE);
        std::memcpy(s + n, text, len);
        n += len;
        s[n] = 0;
    }
    void add(const Word &w) { add(w.s, w.n); }
    void set(const char *text) {
        n = 0;
        s[0] = 0;
        add(text, std::strlen(text));
    }
};

// The rules' view of an analysis context.
struct Rules {
    mer_thes_analysis *a;

    bool is_word(const Word &w) const {
        return w.ok && w.n > 0 && a->check && a->check(w.s, a->flags, a->check_context);
    }
    // The store's form of (word, kind) into out; the kind found or MER_STORE_NONE.
    std::uint32_t store(const char *word, std::uint32_t kind, Form &out) const {
        out.n = 0;
        out.s[0] = 0;
        if (!a->store)
            return MER_STORE_NONE;
        const std::uint32_t k = a->store(word, kind, out.s, sizeof out.s, a->store_context);
        if (k == MER_STORE_NONE) {
            out.s[0] = 0;
            return k;
        }
        out.n = std::strlen(out.s);
        return k;
    }
    bool stored(const char *word, std::uint32_t kind) const {
        Form f;
        return store(word, kind, f) != MER_STORE_NONE;
    }
    // The first form that is a word.
    bool first(Form &out, std::initializer_list<Word> forms) const {
        for (const Word &w : forms)
            if (is_word(w)) {
                out.n = 0;
                out.add(w);
                return true;
            }
        return false;
    }
    // Every form that is a word, in order (a repeated form once).
    bool every(Form &out, std::initializer_list<Word> forms) const {
        out.n = 0;
        out.s[0] = 0;
        const Word *begin = forms.begin();
        for (const Word *w = begin; w != forms.end(); ++w) {
            bool seen = false;
            for (const Word *v = begin; v != w; ++v)
                seen = seen || *v == *w;
            if (!seen && is_word(*w))
                out.add(*w);
        }
        return !out.empty();
    }
};

// Calls f(text, len, separator) for each alternative of a form, split at MER_ALTERNATIVE and
// "/"; separator is the byte that ended it (0 for the last).
template <class F> void each_alternative(const char *s, F f) {
    std::size_t start = 0, i = 0;
    for (;; ++i) {
        const char c = s[i];
        if (c == 0 || c == static_cast<char>(MER_ALTERNATIVE) || c == '/') {
            f(s + start, i - start, c);
            if (c == 0)
                return;
            start = i + 1;
        }
    }
}

} // namespace english
} // namespace quorlex
