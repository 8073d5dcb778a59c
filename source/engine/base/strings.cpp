/*
 * Scans and copies NUL-terminated text one unit at a time. The 8-bit and UTF-16 entry points share
 * templates for length, bounded copy, comparison and search, so a change to a template affects
 * both kinds of text. Unbounded copies rely on the caller for enough room, while bounded ones take
 * a size that counts the NUL.
 */
#include "engine/base/strings.h"

#include <type_traits>

namespace quorlex {

namespace {
inline unsigned char ub(char c) { return static_cast<unsigned char>(c); }
inline unsigned char asciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The helpers that 8-bit and UTF-16 text share, over units of type C.

template <typename C> size_t length_of(const C *s) {
    size_t n = 0;
    while (s[n])
        ++n;
    return n;
}

// Copies at most n - 1 units and the NUL; returns the index of the NUL (n must not be 0).
template <typename C> size_t copy_bounded(C *dst, const C *src, size_t n) {
    size_t i = 0;
    // The test on i + 1 keeps one unit for the NUL: with n = 4 and "abcde", i stops at 3 and dst
    // holds "abc".
    for (; i + 1 < n && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return i;
}

// Difference of the first unequal units as unsigned values (0 when equal).
template <typename C> int compare_units(const C *a, const C *b) {
    using U = std::make_unsigned_t<C>;
    for (;; ++a, ++b) {
        // Two equal NULs must also stop the loop, or it would run past both texts. Unsigned units
        // make byte 0xE9 against 'z' give 233 - 122 = 111, not a negative number.
        if (*a != *b || !*a)
            return static_cast<int>(static_cast<U>(*a)) - static_cast<int>(static_cast<U>(*b));
    }
}

// First occurrence of unit c (0 finds the NUL); null when absent.
template <typename C> const C *find_unit(const C *s, C c) {
    for (;; ++s) {
        // The match is tested before the end, so that c = 0 returns the NUL's address instead of
        // null.
        if (*s == c)
            return s;
        if (!*s)
            return nullptr;
    }
}

} // namespace

char *mer_strcpy(char *dst, const char *src) {
    mer_stpcpy(dst, src);
    return dst;
}

char *mer_strncpy(char *dst, const char *src, size_t n) {
    return n == 0 ? nullptr : dst + copy_bounded(dst, src, n);
}

char *mer_stpcpy(char *dst, const char *src) {
    while ((*dst = *src++) != 0)
        ++dst;
    return dst;
}

char *mer_strcat(char *dst, const char *src) {
    mer_stpcpy(dst + mer_strlen(dst), src);
    return dst;
}

int mer_strcmp(const char *a, const char *b) { return compare_units(a, b); }

int mer_strncmp(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        if (a[i] != b[i] || !a[i])
            return ub(a[i]) - ub(b[i]);
    }
    return 0;
}

// Narrowing c to char lets 0xE9 match the stored byte even where char is signed.
const char *mer_strchr(const char *s, int c) { return find_unit(s, static_cast<char>(c)); }

const char *mer_strrchr(const char *s, int c) {
    const char ch = static_cast<char>(c);
    const char *last = nullptr;
    for (;; ++s) {
        if (*s == ch)
            last = s;
        if (!*s)
            return last;
    }
}

const char *mer_strpbrk(const char *s, const char *set) {
    for (; *s; ++s)
        for (const char *p = set; *p; ++p)
            if (*p == *s)
                return s;
    return nullptr;
}

size_t mer_strlen(const char *s) { return length_of(s); }

size_t mer_strprefixlen(const char *a, const char *b) {
    size_t n = 0;
    // A NUL in b differs from a nonzero a[n], so one end test covers both texts.
    while (a[n] && a[n] == b[n])
        ++n;
    return n;
}

int mer_strprefix(const char *s, const char *prefix) {
    // A shorter s stops here too, since its NUL differs from the nonzero prefix[i].
    for (size_t i = 0; prefix[i]; ++i)
        if (s[i] != prefix[i])
            return 0;
    return 1;
}

int mer_strncasecmp(const char *a, const char *b, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        unsigned char x = ub(a[i]), y = ub(b[i]);
        if (x < 128)
            x = asciiLower(x);
        if (y < 128)
            y = asciiLower(y);
        if (x != y || !x)
            return x - y;
    }
    return 0;
}

size_t mer_u_strlen(const uint16_t *s) { return length_of(s); }

uint16_t *mer_u_strncpy(uint16_t *dst, const uint16_t *src, size_t n) {
    return n == 0 ? nullptr : dst + copy_bounded(dst, src, n);
}

uint16_t *mer_u_strzcpy(uint16_t *dst, const uint16_t *src, size_t n) {
    if (n == 0)
        return dst;
    // copy_bounded returns the NUL's index, so filling starts one past it: "ab" with n = 8 zeroes
    // units 3 to 7.
    for (size_t i = copy_bounded(dst, src, n) + 1; i < n; ++i)
        dst[i] = 0;
    return dst;
}

uint16_t *mer_u_strcpy(uint16_t *dst, const uint16_t *src) {
    size_t i = 0;
    while ((dst[i] = src[i]) != 0)
        ++i;
    return dst;
}

int mer_u_strcmp(const uint16_t *a, const uint16_t *b) { return compare_units(a, b); }

const uint16_t *mer_u_strchr(const uint16_t *s, uint16_t c) { return find_unit(s, c); }

} // namespace quorlex
