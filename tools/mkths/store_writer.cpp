/*
 * Packs a store of words and their records into one byte image: a header of eight 16-bit values,
 * the first word of each bucket, the bucket offsets and the bucket data. Words are taken in the
 * store's iteration order and written as nibbles, sharing prefixes within a bucket; the finished
 * buckets are then laid out with the smallest workable offset unit. A word or store beyond the
 * limits throws, so no partial image is returned.
 */
#include "mkths/store_writer.h"

#include <stdexcept>

#include "engine/thesaurus/irregular_store.h"

namespace mkths {

namespace {

using namespace quorlex;

// A nibble stream.
struct NibbleWriter {
    Bytes bytes;
    // An odd count means the low half of the last byte is still free.
    std::size_t nibbles = 0;
    void nibble(unsigned v) {
        // The high half is filled first: 0xA then 0xB make 0xAB.
        if (nibbles % 2 == 0)
            bytes.push_back(static_cast<std::uint8_t>(v << 4));
        else
            bytes.back() |= static_cast<std::uint8_t>(v & 15);
        ++nibbles;
    }
    void byte(unsigned v) {
        nibble(v >> 4 & 15);
        nibble(v & 15);
    }
    void number(std::size_t v) {
        // Runs of 15 are closed by a nibble below 15: 32 is written 15, 15, 2, and 15 itself is
        // 15, 0.
        for (; v >= 15; v -= 15)
            nibble(15);
        nibble(static_cast<unsigned>(v));
    }
    void text(const Bytes &b) {
        number(b.size());
        for (std::uint8_t c : b)
            byte(c);
    }
    void append(const NibbleWriter &o) {
        // Copied by nibble because this stream may stand at an odd position, where whole bytes
        // would not line up.
        for (std::size_t i = 0; i < o.nibbles; ++i)
            nibble(i % 2 == 0 ? o.bytes[i / 2] >> 4 : o.bytes[i / 2] & 15);
    }
};

void put16(Bytes &b, std::uint32_t v) {
    // Low byte first: 0x1234 is stored as 0x34, 0x12.
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8 & 0xFF));
}

// The records of a key: even kinds other than 0 first, so that a lookup of any even kind finds
// an inflection before a "no analysis" mark, then kind 0, then the odd kinds.
std::vector<std::uint8_t> record_order(const std::map<std::uint8_t, std::vector<Bytes>> &kinds) {
    // The map iterates in ascending order, so kinds 0, 1, 2 and 4 come out as 2, 4, 0, 1.
    std::vector<std::uint8_t> order;
    for (const auto &[k, w] : kinds)
        if (k != 0 && k % 2 == 0)
            order.push_back(k);
    if (kinds.count(0))
        order.push_back(0);
    for (const auto &[k, w] : kinds)
        if (k % 2 == 1)
            order.push_back(k);
    return order;
}

} // namespace

Bytes write_store(const Store &store) {
    Bytes out;
    if (store.empty()) {
        out.assign(16, 0); // format 0: no store
        return out;
    }
    // The buckets, each a stream of entries front-coded against the one before.
    std::vector<Bytes> buckets;
    Bytes first_keys;
    std::size_t in_bucket = 0;
    NibbleWriter w;
    Bytes prev;
    for (const auto &[key, kinds] : store) {
        if (key.empty() || key.size() > MER_STORE_WORD_MAX)
            throw std::runtime_error("a store word of more than 63 bytes");
        if (in_bucket == kStoreBucket) {
            // A fresh writer makes the next bucket start on a whole byte, as the byte offsets
            // below require.
            buckets.push_back(w.bytes);
            w = NibbleWriter();
            in_bucket = 0;
        }
        std::size_t kept = 0;
        // The first entry keeps nothing of prev, so a bucket can be decoded without the one before
        // it.
        if (in_bucket == 0) {
            first_keys.insert(first_keys.end(), key.begin(), key.end());
            first_keys.push_back(0);
        } else {
            // "walked" after "walk" keeps 4 bytes and writes 2.
            while (kept < prev.size() && kept < key.size() && prev[kept] == key[kept])
                ++kept;
        }
        w.number(kept);
        w.number(key.size() - kept);
        for (std::size_t i = kept; i < key.size(); ++i)
            w.byte(key[i]);
        // The records, after the number of their nibbles (a lookup passes over them).
        NibbleWriter r;
        // Built in a separate stream because its length must be written ahead of it.
        const std::vector<std::uint8_t> order = record_order(kinds);
        r.number(order.size());
        for (std::uint8_t k : order) {
            const std::vector<Bytes> &words = kinds.at(k);
            r.byte(k);
            r.number(words.size());
            for (const Bytes &word : words) {
                if (word.empty() || word.size() > MER_STORE_WORD_MAX)
                    throw std::runtime_error("a stored word of more than 63 bytes");
                r.text(word);
            }
        }
        w.number(r.nibbles);
        w.append(r);
        prev = key;
        ++in_bucket;
    }
    // The last bucket is still open after the loop; the store is not empty, so it holds at least
    // one entry.
    buckets.push_back(w.bytes);
    // The least unit that lets every bucket offset fit 16 bits.
    for (unsigned shift = 0; shift <= 16; ++shift) {
        const std::size_t unit = std::size_t(1) << shift;
        Bytes data;
        std::vector<std::size_t> offsets;
        for (const Bytes &b : buckets) {
            // Pads to the next multiple of the unit: with unit 4, 10 bytes grow to 12 and the
            // offset is 3.
            data.resize((data.size() + unit - 1) / unit * unit, 0);
            offsets.push_back(data.size() >> shift);
            data.insert(data.end(), b.begin(), b.end());
        }
        // Offsets never decrease, so testing the last one covers them all.
        if (offsets.back() > 0xFFFF)
            continue;
        // A larger unit cannot cure these limits, as it only adds padding, so the search ends in
        // the throw.
        if (data.size() > 0xFFFFFFFFu || first_keys.size() > 0xFFFF || buckets.size() > 0xFFFF)
            break;
        put16(out, MER_STORE_BUCKETS);
        put16(out, static_cast<std::uint32_t>(first_keys.size()));
        put16(out, static_cast<std::uint32_t>(store.size() & 0xFFFF));
        put16(out, kStoreBucket);
        put16(out, static_cast<std::uint32_t>(buckets.size()));
        put16(out, shift);
        // The 32-bit data size goes out low half first: 0x12345 as 0x2345, then 0x0001.
        put16(out, static_cast<std::uint32_t>(data.size() & 0xFFFF));
        put16(out, static_cast<std::uint32_t>(data.size() >> 16));
        out.insert(out.end(), first_keys.begin(), first_keys.end());
        for (std::size_t o : offsets)
            put16(out, static_cast<std::uint32_t>(o));
        out.insert(out.end(), data.begin(), data.end());
        return out;
    }
    throw std::runtime_error("the irregular-form store is too large");
}

} // namespace mkths
