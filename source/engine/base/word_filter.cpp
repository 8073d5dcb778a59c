/*
 * Sets and tests two bits per signature in a fixed array of atomics, so that a test needs no lock.
 * Add and test derive the same two positions from a signature, so a word must be hashed with the
 * same seed on both sides.
 */
#include "engine/base/word_filter.h"

namespace quorlex {

namespace {

constexpr std::uint64_t kBitsMask = mer_word_filter::kWords * 64 - 1;

// The two bits of a signature: one from its low half, one from its high half.
void bits_of(std::uint64_t signature, std::size_t &a, std::size_t &b) {
    // Signature 0x0000000500000043 gives a = 67 and b = 5: bit 3 of word 1 and bit 5 of word 0.
    a = static_cast<std::size_t>(signature & kBitsMask);
    b = static_cast<std::size_t>((signature >> 32) & kBitsMask);
}

} // namespace

void mer_filter_clear(mer_word_filter *filter, bool complete) {
    for (auto &word : filter->bits)
        word.store(0, std::memory_order_relaxed);
    filter->added.store(0, std::memory_order_relaxed);
    filter->complete.store(complete ? 1 : 0, std::memory_order_release);
}

void mer_filter_add(mer_word_filter *filter, std::uint64_t signature) {
    std::size_t a = 0, b = 0;
    bits_of(signature, a, b);
    filter->bits[a / 64].fetch_or(std::uint64_t(1) << (a % 64), std::memory_order_relaxed);
    filter->bits[b / 64].fetch_or(std::uint64_t(1) << (b % 64), std::memory_order_relaxed);
    // Counted after the bits are set, with release order, so a test that reads this count also
    // sees the bits.
    filter->added.fetch_add(1, std::memory_order_release);
}

int mer_filter_may_hold(const mer_word_filter *filter, std::uint64_t signature) {
    if (!filter->complete.load(std::memory_order_acquire))
        return 1;
    if (filter->added.load(std::memory_order_acquire) == 0)
        return 0;
    std::size_t a = 0, b = 0;
    bits_of(signature, a, b);
    const std::uint64_t wa = filter->bits[a / 64].load(std::memory_order_relaxed);
    const std::uint64_t wb = filter->bits[b / 64].load(std::memory_order_relaxed);
    return ((wa >> (a % 64)) & 1) && ((wb >> (b % 64)) & 1) ? 1 : 0;
}

int mer_filter_knows_empty(const mer_word_filter *filter) {
    return filter->complete.load(std::memory_order_acquire) &&
                   filter->added.load(std::memory_order_acquire) == 0
               ? 1
               : 0;
}

std::uint64_t mer_filter_signature(const unsigned char *bytes, std::size_t length,
                                   std::uint32_t seed) {
    // FNV-1a over the bytes, then a finaliser that spreads every bit over both halves.
    std::uint64_t h = 0xcbf29ce484222325ull ^ (std::uint64_t(seed) * 0x9E3779B97F4A7C15ull);
    for (std::size_t i = 0; i < length; ++i) {
        h ^= bytes[i];
        h *= 0x100000001b3ull;
    }
    // Multiplication carries a change upwards only; the shifts bring high bits down to the low
    // half, where bits_of takes its first position.
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    h ^= h >> 33;
    return h;
}

} // namespace quorlex
