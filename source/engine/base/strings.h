#pragma once
// Small string helpers of the engine over NUL-terminated 8-bit text and UTF-16 text.
// Comparisons of 8-bit text compare bytes as unsigned values.
// Concurrency: Functions over the caller's own text: any threads at once.

#include <cstddef>
#include <cstdint>

namespace quorlex {

// 8-bit text.
char *mer_strcpy(char *dst, const char *src); // returns dst
// Copies at most n bytes including the NUL (the result is always terminated when n > 0);
// returns a pointer to the last byte written (the NUL), or null when n is 0.
char *mer_strncpy(char *dst, const char *src, size_t n);
// Copies src and returns a pointer to the written NUL.
char *mer_stpcpy(char *dst, const char *src);
char *mer_strcat(char *dst, const char *src); // returns dst
int mer_strcmp(const char *a, const char *b);
int mer_strncmp(const char *a, const char *b, size_t n);
// First / last occurrence of byte c (c = 0 finds the terminating NUL); null when absent.
const char *mer_strchr(const char *s, int c);
const char *mer_strrchr(const char *s, int c);
// First byte of s that is in set; null when none.
const char *mer_strpbrk(const char *s, const char *set);
size_t mer_strlen(const char *s);
// Length of the common prefix of a and b.
size_t mer_strprefixlen(const char *a, const char *b);
// 1 when prefix is a prefix of s (both empty included), else 0.
int mer_strprefix(const char *s, const char *prefix);
// Bounded compare that lower-cases only bytes below 128; bytes of 128 and above are compared
// as they are.
int mer_strncasecmp(const char *a, const char *b, size_t n);

// A bounded writer of 8-bit text into out (capacity bytes, NUL included): put() stores a byte
// while room is left for it and the NUL, and otherwise records in ok that the text was cut.
struct mer_text_writer {
    char *out;
    size_t capacity;
    size_t n = 0;
    bool ok = true;
    void put(uint8_t c) {
        if (n + 1 < capacity)
            out[n++] = static_cast<char>(c);
        else
            ok = false;
    }
    // Ends the text with its NUL (nothing is written for a capacity of 0).
    void finish() {
        if (capacity)
            out[n] = 0;
    }
};

// UTF-16 text.
size_t mer_u_strlen(const uint16_t *s);
// Copies at most n units including the NUL (terminated when n > 0); returns a pointer to the
// last unit written, or null when n is 0.
uint16_t *mer_u_strncpy(uint16_t *dst, const uint16_t *src, size_t n);
// Copies at most n - 1 units and zero-fills the rest of the n-unit destination; returns dst.
uint16_t *mer_u_strzcpy(uint16_t *dst, const uint16_t *src, size_t n);
uint16_t *mer_u_strcpy(uint16_t *dst, const uint16_t *src); // returns dst
// Difference of the first unequal units (0 when equal).
int mer_u_strcmp(const uint16_t *a, const uint16_t *b);
// First occurrence of unit c (0 finds the NUL); null when absent.
const uint16_t *mer_u_strchr(const uint16_t *s, uint16_t c);

} // namespace quorlex
