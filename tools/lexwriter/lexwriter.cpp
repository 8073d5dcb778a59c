/*
 * Encodes a sorted word list into one byte image and reports where each entry landed.
 * write_lexicon first builds the full byte string of each entry, then derives fragments from
 * neighbouring entries, then digrams, and fills the Encoder tables in that order because the
 * digram codes start after the last fragment code. With both tables fixed, it packs entries into
 * blocks as differences from the entry before, restarting with a whole key at section starts. The
 * header, the tables and the strings go out last, since they need the final counts and the block
 * keys.
 */
#include "lexwriter/lexwriter.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>

#include "engine/lexicon/phonetic.h"

namespace lexwriter {

namespace {

std::size_t lcp(const Bytes &a, const Bytes &b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// Stores the low 16 bits of v, low byte first: 1280 (0x0500) becomes 0x00, 0x05. Higher bits are
// dropped, so callers check larger values beforehand.
void put16(Bytes &b, std::size_t at, std::uint32_t v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

// Splits the byte range among the kinds of code. Values below p are letters, p to p+15 say how
// many bytes to remove, c0 to c1-1 are fragments, digrams start at c1, and 255 opens an attribute
// unit. With p = 60 and 59 fragments, c0 is 76, c1 is 135 and digrams may run from 135 to 254.
struct Encoder {
    std::uint32_t p = 0;
    std::uint32_t c0 = 0, c1 = 0;
    std::vector<std::pair<std::uint8_t, Bytes>> frags; // (cut, string)
    // The mapped value is an index from 0; the byte written for a pair is c1 plus this index.
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::uint8_t> digrams;

    // Codes that append full[from..] to a key: letters, digrams, literal runs, units.
    void tail(const Entry &e, std::size_t from, Bytes &out) const {
        const Bytes &f = e.full;
        std::size_t i = from;
        const std::size_t units = e.key.size();
        while (i < f.size()) {
            // Units lie behind the key in pairs, so both bytes are copied together and are kept
            // out of the digram search.
            if (i >= units) { // attribute units: 255 and a value
                out.push_back(f[i]);
                out.push_back(f[i + 1]);
                i += 2;
                continue;
            }
            if (e.run && i > e.run) { // inside the literal run: bytes as they are
                out.push_back(f[i++]);
                continue;
            }
            // Reached at the run's own code, and also for this value in the first two positions,
            // which write_lexicon does not count as the start of a run.
            if (f[i] == quorlex::MER_KEY_RUN) {
                out.push_back(f[i++]);
                continue;
            }
            // Both letters of a pair must lie inside the key and before the run's code. Otherwise
            // a digram could swallow the marker, or join a letter to a unit.
            if (i + 1 < units && !(e.run && i + 1 >= e.run)) {
                auto it = digrams.find({f[i], f[i + 1]});
                if (it != digrams.end()) {
                    out.push_back(static_cast<std::uint8_t>(c1 + it->second));
                    i += 2;
                    continue;
                }
            }
            out.push_back(f[i++]);
        }
    }

    // The prefix of `prev` an entry may keep: never past a literal run's code 4.
    static std::size_t keep(const Entry &prev, const Entry &cur) {
        std::size_t c = lcp(prev.full, cur.full);
        if (prev.run && c > prev.run)
            c = prev.run;
        if (cur.run && c > cur.run)
            c = cur.run;
        // Capping at both key lengths keeps attribute units out of the shared prefix. The
        // predecessor's units are thus removed as a whole, and the current entry's units are
        // written anew.
        if (c > cur.key.size())
            c = cur.key.size();
        if (c > prev.key.size())
            c = prev.key.size();
        return c;
    }

    // Codes of an entry after `prev`.
    Bytes relative(const Entry &prev, const Entry &cur) const {
        Bytes out;
        const std::size_t c = keep(prev, cur);
        // The removal count includes the predecessor's units. If prev has 5 letters and one unit
        // (7 bytes) and 4 letters are shared, cut is 3.
        const std::size_t cut = prev.full.size() - c;
        std::size_t from = c;
        // A fragment: same removal and a string that starts the appended letters.
        int best = -1;
        for (std::size_t f = 0; f < frags.size(); ++f) {
            const auto &[fc, fs] = frags[f];
            if (fc != cut || c + fs.size() > cur.key.size())
                continue;
            // A fragment may reach up to the run's code but not include it, so that tail still
            // writes the marker itself.
            if (cur.run && c + fs.size() > cur.run)
                continue;
            if (!std::equal(fs.begin(), fs.end(), cur.full.begin() + c))
                continue;
            // The longest match wins; among equal lengths the earlier, higher ranked fragment
            // stays.
            if (best < 0 || fs.size() > frags[best].second.size())
                best = static_cast<int>(f);
        }
        // One fragment code stands for both the removal and the first appended letters, so tail
        // continues behind them. Without a match the removal takes one byte below 15 and two from
        // 15 on: with p = 60, a cut of 2 gives 62, and a cut of 20 gives 75, 65.
        if (best >= 0) {
            out.push_back(static_cast<std::uint8_t>(c0 + best));
            from = c + frags[best].second.size();
        } else if (cut < 15) {
            out.push_back(static_cast<std::uint8_t>(p + cut));
        } else {
            if (cut - 15 + p > 255)
                throw std::runtime_error("an entry removes too much of its predecessor");
            out.push_back(static_cast<std::uint8_t>(p + 15));
            out.push_back(static_cast<std::uint8_t>(p + cut - 15));
        }
        tail(cur, from, out);
        return out;
    }

    // Writes the entry from its first byte with no removal code in front, so it can be decoded
    // without a predecessor.
    Bytes whole(const Entry &cur) const {
        Bytes out;
        tail(cur, 0, out);
        return out;
    }
};

} // namespace

Lexicon write_lexicon(std::vector<Entry> entries, std::uint32_t letter_codes,
                      const Options &options) {
    Lexicon result;
    result.numbers.assign(entries.size(), 0);
    for (Entry &e : entries) {
        e.run = 0;
        // The search starts at index 2 because the group bytes come first and may have the same
        // value. This also lets run = 0 mean that there is no run.
        for (std::size_t i = 2; i < e.key.size(); ++i)
            if (e.key[i] == quorlex::MER_KEY_RUN) {
                e.run = i;
                break;
            }
        e.full = e.key;
        // Units are read from the last to the first: write them reversed.
        const bool plain = e.attrs.size() == 1 && e.attrs[0] == 1 && !e.has_class && !e.run;
        // The commonest form costs no units: a sole attribute 1 with no class and no run is left
        // as the bare key. Otherwise attributes 3, 7 with class 2 append 255 130, 255 7, 255 3,
        // and reading from the end gives 3, 7 and then the class, marked by its high bit.
        if (!plain) {
            if (e.has_class) {
                e.full.push_back(255);
                e.full.push_back(static_cast<std::uint8_t>(128 | e.word_class));
            }
            for (std::size_t i = e.attrs.size(); i-- > 0;) {
                e.full.push_back(255);
                e.full.push_back(e.attrs[i]);
            }
        }
    }

    // Fragments and digrams from the letters that entries append.
    Encoder enc;
    enc.p = letter_codes;
    const std::uint32_t room = 255 - (enc.p + 16); // codes left for fragments and digrams
    // Fragments get at most a third of the free codes, which leaves the rest to digrams. With 60
    // letter codes room is 179 and nf is 59.
    const std::size_t nf = std::min<std::size_t>(room / 3, 64);
    {
        std::map<std::pair<std::uint8_t, Bytes>, std::size_t> gain;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            const std::size_t c = Encoder::keep(entries[i - 1], entries[i]);
            const std::size_t cut = entries[i - 1].full.size() - c;
            // The cut is stored in one byte, so larger removals cannot become fragments.
            if (cut > 255)
                continue;
            std::size_t end = entries[i].run ? entries[i].run : entries[i].key.size();
            // Counts the first one to four appended letters as candidates. The gain is the letters
            // covered, plus one when the cut would need a second removal byte: three letters after
            // a cut of 16, seen three times, score 3 x 4 = 12 and pass the threshold of 8.
            for (std::size_t j = 1; j <= 4 && c + j <= end; ++j)
                gain[{static_cast<std::uint8_t>(cut),
                      Bytes(entries[i].full.begin() + c, entries[i].full.begin() + c + j)}] +=
                    j + (cut >= 15 ? 1 : 0);
        }
        std::vector<std::pair<std::size_t, std::pair<std::uint8_t, Bytes>>> ranked;
        for (auto &[k, g] : gain)
            if (g > 8)
                ranked.push_back({g, k});
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        for (std::size_t i = 0; i < ranked.size() && enc.frags.size() < nf; ++i)
            enc.frags.push_back(ranked[i].second);
    }
    enc.c0 = enc.p + 16;
    enc.c1 = enc.c0 + static_cast<std::uint32_t>(enc.frags.size());
    {
        // Stops the digram codes at 254, because 255 is taken by attribute units.
        const std::size_t nd_max = 255 - enc.c1;
        std::map<std::pair<std::uint8_t, std::uint8_t>, std::size_t> count;
        for (std::size_t i = 1; i < entries.size(); ++i) {
            Bytes codes = enc.relative(entries[i - 1], entries[i]);
            (void)codes;
            const std::size_t c = Encoder::keep(entries[i - 1], entries[i]);
            const Entry &e = entries[i];
            const std::size_t end = e.run ? e.run : e.key.size();
            // Counts neighbouring pairs among the letters after the shared prefix, stopping before
            // a run. Letters that a fragment will cover are counted too, so the totals are an
            // estimate.
            for (std::size_t j = c; j + 1 < end; ++j)
                count[{e.full[j], e.full[j + 1]}]++;
        }
        std::vector<std::pair<std::size_t, std::pair<std::uint8_t, std::uint8_t>>> ranked;
        for (auto &[k, n] : count)
            if (n > 4 && k.first != quorlex::MER_KEY_RUN && k.second != quorlex::MER_KEY_RUN)
                ranked.push_back({n, k});
        std::sort(ranked.begin(), ranked.end(),
                  [](const auto &a, const auto &b) { return a.first > b.first; });
        // The right side of the assignment is evaluated before the new element is inserted, so the
        // indices run 0, 1, 2 without gaps. The table written later depends on that.
        for (std::size_t i = 0; i < ranked.size() && enc.digrams.size() < nd_max; ++i)
            enc.digrams[ranked[i].second] = static_cast<std::uint8_t>(enc.digrams.size());
    }

    // Blocks. Each block starts with its block key (kept in the header); sections of about
    // options.section_target bytes begin with a whole key.
    std::vector<Bytes> blocks;
    std::vector<Bytes> block_keys;
    {
        std::size_t i = 0;
        while (i < entries.size()) {
            Bytes block(kBlock, 0);
            // The first entry of a block is kept here with its units and takes no bytes in the
            // block. The second entry is coded against it, hence the loop from i + 1.
            block_keys.push_back(entries[i].full);
            // The first seven bytes hold the section sizes, and section 0 counts them as part of
            // its length.
            std::size_t pos = 7, section_start = 0;
            int section = 0;
            std::size_t j = i + 1;
            // Ordinals stay below 512 (9 bits) within a block.
            for (; j < entries.size() && j - i < 512; ++j) {
                const std::size_t len = pos - section_start;
                bool fresh = false;
                Bytes codes = enc.relative(entries[j - 1], entries[j]);
                // Seven size bytes allow seven closed sections and an eighth that stays open. A
                // size is stored less kN6, so lengths 17 to 271 fit: at length 250 with 30 more
                // bytes to come, the section closes now, even below its target. The whole key must
                // also fit in the block, or the entry stays relative.
                if (section < 7) {
                    Bytes whole = enc.whole(entries[j]);
                    // A new section when this one is long enough, or must end before the
                    // entry to keep its size byte in range.
                    if ((len >= options.section_target || len + codes.size() > kN6 + 255u) &&
                        len > kN6 && len - kN6 <= 255 && pos + whole.size() <= kBlock) {
                        block[section] = static_cast<std::uint8_t>(len - kN6);
                        ++section;
                        section_start = pos;
                        codes = whole;
                        fresh = true;
                    }
                }
                (void)fresh;
                // The last section ends the block once it is as long as the others.
                if (pos + codes.size() > kBlock ||
                    (section == 7 && pos - section_start >= options.section_target))
                    break;
                std::copy(codes.begin(), codes.end(), block.begin() + pos);
                pos += codes.size();
            }
            // The block is not yet in the list, so blocks.size() is its index. Ordinal 5 in block
            // 2 gives 2 x 512 + 5 = 1029.
            for (std::size_t k = i; k < j; ++k)
                result.numbers[k] = static_cast<std::uint32_t>(blocks.size() << 9 | (k - i));
            blocks.push_back(block);
            i = j;
        }
    }
    // The block count goes into a 16-bit header field.
    if (blocks.size() > 65535)
        throw std::runtime_error("too many blocks");

    Bytes strings;
    // Fragments come first, then the block keys, each ended by a zero byte. Both follow the order
    // of their tables, so a string is found by its position in the sequence.
    for (auto &[cut, s] : enc.frags) {
        strings.insert(strings.end(), s.begin(), s.end());
        strings.push_back(0);
    }
    for (auto &k : block_keys) {
        strings.insert(strings.end(), k.begin(), k.end());
        strings.push_back(0);
    }
    // The size is split over the header: bits 16 to 23 at offset 257 and the low 16 bits at 270.
    if (strings.size() > 0xFFFFFF)
        throw std::runtime_error("the string block is too large");

    Bytes out(272, 0);
    const std::string text = "quorlex main lexicon";
    std::memcpy(out.data(), text.c_str(), text.size());
    out[text.size() + 1] = 0x1A;
    const std::string &name = options.name;
    // The name starts at offset 22, so 200 bytes end before the binary fields at 256.
    if (name.size() > 200)
        throw std::runtime_error("the lexicon name is too long");
    std::memcpy(out.data() + text.size() + 2, name.c_str(), name.size());
    out[256] = static_cast<std::uint8_t>(options.language);
    out[257] = static_cast<std::uint8_t>(strings.size() >> 16);
    put16(out, 258, 1280);
    put16(out, 260, options.flags);
    put16(out, 262, kN6);
    put16(out, 264, static_cast<std::uint32_t>(enc.frags.size()));
    put16(out, 266, static_cast<std::uint32_t>(enc.digrams.size()));
    put16(out, 268, static_cast<std::uint32_t>(blocks.size()));
    put16(out, 270, static_cast<std::uint32_t>(strings.size() & 0xFFFF));
    for (auto &[cut, s] : enc.frags)
        out.push_back(cut);
    Bytes digram_table(2 * enc.digrams.size());
    // The map runs in pair order, not in index order, so each pair is placed by its index.
    for (auto &[pair, idx] : enc.digrams) {
        digram_table[2 * idx] = pair.first;
        digram_table[2 * idx + 1] = pair.second;
    }
    out.insert(out.end(), digram_table.begin(), digram_table.end());
    out.insert(out.end(), strings.begin(), strings.end());
    // The first data block follows the block that holds the tables' last byte.
    const std::size_t first = (out.size() - 1) / kBlock + 1;
    out.resize(first * kBlock, 0);
    for (auto &b : blocks)
        out.insert(out.end(), b.begin(), b.end());

    result.bytes = std::move(out);
    result.blocks = blocks.size();
    result.fragments = enc.frags.size();
    result.digrams = enc.digrams.size();
    return result;
}

} // namespace lexwriter
