// Splitting a word at a chosen mark, with the spelling change that the mark's high four bits
// select (German ck, doubled letters, repeated hyphens, Dutch diaereses and diminutives, the
// Catalan middle dot, Hungarian long double consonants).

#include "engine/hyphenation/hyphenation.h"

#include "engine/text/chartables.h"

#include <cstring>

namespace quorlex {

namespace {

// Builds one part of at most MER_HYPH_PART - 1 bytes.
class Part {
public:
    explicit Part(char *out) : out_(out) { out_[0] = 0; }
    void add(uint8_t c) {
        if (c && length_ + 1 < MER_HYPH_PART) {
            out_[length_++] = static_cast<char>(c);
            out_[length_] = 0;
        }
    }
    // Bytes [from, to] of the word (inclusive; empty when to < from).
    void add(const uint8_t *t, int n, int from, int to) {
        for (int i = from < 0 ? 0 : from; i <= to && i < n; ++i)
            add(t[i]);
    }

private:
    char *out_;
    size_t length_ = 0;
};

bool upper(uint8_t c, uint32_t language) {
    const uint8_t *cls = mer_cp_classtab(language);
    return cls && (cls[c] & MER_CL_UPPER);
}

uint8_t base_letter(uint8_t c) {
    const uint8_t *base = mer_cp_basetab(10);
    return base ? base[c] : c;
}

} // namespace

int mer_hyph_split(const char *word, const uint8_t *marks, const uint8_t *chosen, char *first,
                   char *second) {
    Part a(first), b(second);
    if (!word || !marks || !chosen || chosen < marks || chosen >= marks + MER_HYPH_MARKS)
        return 0;
    const int k = static_cast<int>(chosen - marks);
    // The word, at most 63 bytes, with NULs after it so that looking past its end is safe.
    uint8_t t[MER_HYPH_MARKS + 4] = {};
    int n = 0;
    while (n < 63 && word[n]) {
        t[n] = static_cast<uint8_t>(word[n]);
        ++n;
    }
    const int kind = *chosen >> 4;
    const uint8_t at = t[k];
    const uint8_t next = t[k + 1];
    switch (kind) {
    case 1:
        a.add(t, n, 0, k - 1);
        a.add(upper(at, 2) ? 'K' : 'k');
        b.add(t, n, k + 1, n - 1);
        break;
    case 2:
        a.add(t, n, 0, k);
        a.add(at);
        b.add(t, n, k + 1, n - 1);
        break;
    case 3:
        a.add(t, n, 0, k);
        if (next == '-') {
            a.add('-');
        } else {
            b.add('-');
        }
        b.add(t, n, k + 1, n - 1);
        break;
    case 4:
        a.add(t, n, 0, k);
        if (n >= 4 && t[n - 3] == 'i')
            a.add(base_letter(next));
        b.add(base_letter(next));
        b.add(t, n, k + 2, n - 1);
        break;
    case 5:
        a.add(t, n, 0, k - 1);
        a.add(upper(at, 10) ? 'R' : 'r');
        b.add(t, n, k + 1, n - 1);
        break;
    case 6:
    case 7:
    case 10:
        a.add(t, n, 0, k - 1);
        b.add(t, n, k + 1, n - 1);
        break;
    case 8:
        if (at == 202 || at == 203) {
            a.add(t, n, 0, k - 1);
            a.add(upper(at, 17) ? 'L' : 'l');
        } else if (at == 250) {
            a.add(t, n, 0, k - 1);
        } else {
            a.add(t, n, 0, k);
        }
        b.add(t, n, k + 1, n - 1);
        break;
    case 9:
        a.add(t, n, 0, k);
        b.add(base_letter(next));
        b.add(t, n, k + 2, n - 1);
        break;
    case 11:
        a.add(t, n, 0, k - 2);
        a.add(k >= 1 && upper(t[k - 1], 10) ? 144 : 130);
        b.add(t, n, k + 1, n - 1);
        break;
    case 12:
        a.add(t, n, 0, k - 1);
        a.add(upper(at, 10) ? 'T' : 't');
        b.add(t, n, k + 1, n - 1);
        break;
    case 13:
        a.add(t, n, 0, k);
        a.add(next);
        b.add(t, n, k + 1, n - 1);
        break;
    case 14:
        a.add(t, n, 0, k);
        b.add(t, n, k + 2, n - 1);
        break;
    case 15:
        a.add(t, n, 0, k);
        if (at == 'd' && std::memcmp(t + k + 1, "dzs", 3) == 0) {
            a.add('z');
            a.add('s');
        } else {
            a.add(t[k + 2]);
        }
        b.add(t, n, k + 1, n - 1);
        break;
    default: // 0, and the kinds without a spelling change
        a.add(t, n, 0, k);
        b.add(t, n, k + 1, n - 1);
        break;
    }
    return kind;
}

} // namespace quorlex
