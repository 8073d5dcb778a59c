/*
 * Packs the meanings of numbered headwords into one bit stream and builds the tables that find an
 * area or group in it by number. Each area covers 256 entry numbers and opens with a bitmap of the
 * headwords present. With inline lists the meanings follow in the area itself. With indexed lists
 * lay_out first merges meanings that differ just by whose headword is left out, then numbers them
 * into groups, and last writes areas of pointers followed by the groups. That order is needed
 * because the pointer width depends on the number of groups.
 */
#include "mkths/meaning_layout.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "engine/thesaurus/bit_writer.h"

namespace mkths {

namespace {

using quorlex::mer_bit_writer;
using quorlex::mer_bits_for;

// One bit for each of the 256 ordinals of an area.
constexpr std::size_t kPresenceBytes = 32;
// Four bits say which of relations 1 to 4 are present, and four hold the part of speech, which
// must therefore be below 16.
constexpr unsigned kHeaderBits = 8;

void put_meaning(mer_bit_writer &w, const Meaning &m, bool coded, unsigned ref_bits) {
    unsigned mask = 0;
    for (unsigned r = 1; r < 5; ++r)
        if (!m.relations[r].empty())
            mask |= 1u << (r - 1);
    w.put(mask << 4 | m.pos, kHeaderBits);
    // Relation 0 has no presence bit, so its count is written even when it is zero. The other
    // counts appear just for the relations marked in the mask.
    w.nibble_number(static_cast<std::uint32_t>(m.relations[0].size()));
    for (unsigned r = 1; r < 5; ++r)
        if (mask >> (r - 1) & 1)
            w.nibble_number(static_cast<std::uint32_t>(m.relations[r].size()));
    if (coded) {
        // The length has eight bits, so a coded text may have at most 255 bytes.
        w.put(static_cast<std::uint32_t>(m.text.size()), 8);
        w.put_bytes(m.text.data(), m.text.size());
    }
    for (const auto &list : m.relations)
        for (std::uint32_t n : list)
            w.put(n, ref_bits);
}

// Low parts and thresholds of ascending byte positions.
void position_tables(const std::vector<std::uint64_t> &pos, std::vector<std::uint16_t> &low,
                     std::vector<std::uint16_t> &steps) {
    if (pos.size() > 0xFFFF)
        throw std::runtime_error("too many meaning areas or groups");
    // Each step is the index of the first position at or beyond the next multiple of 65536.
    // Positions 0, 0x9000 and 0x12000 give the low parts 0, 0x9000 and 0x2000 and the single step
    // 2. The high part of position i is the number of steps not greater than i, which works
    // because the positions ascend.
    std::uint64_t high = 0;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        for (; high < (pos[i] >> 16); ++high)
            steps.push_back(static_cast<std::uint16_t>(i));
        low.push_back(static_cast<std::uint16_t>(pos[i] & 0xFFFF));
    }
    if (steps.size() > 0xFFFF)
        throw std::runtime_error("the meaning data is too large");
}

// The headwords of meaning area a, by ordinal.
std::vector<std::pair<std::uint32_t, const std::vector<Meaning> *>>
area_headwords(const std::map<std::uint32_t, std::vector<Meaning>> &headwords, std::uint32_t a) {
    std::vector<std::pair<std::uint32_t, const std::vector<Meaning> *>> out;
    // An entry number is the area times 256 plus the ordinal, so the map's order keeps an area's
    // headwords together. Those without meanings are left out and get no presence bit.
    for (auto it = headwords.lower_bound(a << 8); it != headwords.end() && (it->first >> 8) == a;
         ++it)
        if (!it->second.empty())
            out.push_back({it->first & 0xFF, &it->second});
    return out;
}

void put_presence(mer_bit_writer &w,
                  const std::vector<std::pair<std::uint32_t, const std::vector<Meaning> *>> &hs) {
    // The highest bit of a byte stands for the lowest ordinal: ordinal 10 sets 0x20 in byte 1.
    std::uint8_t map[kPresenceBytes] = {};
    for (const auto &[o, m] : hs)
        map[o / 8] |= static_cast<std::uint8_t>(0x80u >> (o % 8));
    w.put_bytes(map, sizeof map);
}

bool contains(const Meaning &m, std::uint32_t n) {
    for (const auto &list : m.relations)
        if (std::find(list.begin(), list.end(), n) != list.end())
            return true;
    return false;
}

// What shared meanings have in common: everything but relation 0, and relation 0 with each
// one's own headword as a set.
struct ShareKey {
    std::uint32_t pos;
    Bytes text;
    std::array<std::vector<std::uint32_t>, 5> relations; // relation 0 sorted, own headword added
    bool operator<(const ShareKey &o) const {
        return std::tie(pos, text, relations) < std::tie(o.pos, o.text, o.relations);
    }
};

struct Ref {
    std::uint32_t headword;
    std::size_t index;
};

// List `s` without the first occurrence of n equals `r`.
bool without_equals(const std::vector<std::uint32_t> &s, std::uint32_t n,
                    const std::vector<std::uint32_t> &r) {
    // For s = 7 5 9, n = 5 and r = 7 9, the parts before and after the 5 are compared separately.
    // The length test keeps both comparisons inside r.
    const auto it = std::find(s.begin(), s.end(), n);
    if (it == s.end() || s.size() != r.size() + 1)
        return false;
    return std::equal(s.begin(), it, r.begin()) &&
           std::equal(it + 1, s.end(), r.begin() + (it - s.begin()));
}

} // namespace

Layout lay_out(const std::map<std::uint32_t, std::vector<Meaning>> &headwords,
               const LayoutOptions &options) {
    Layout out;
    // Two areas of 256 numbers make up a block's 512. Entry numbers must be below blocks * 512, as
    // the loops over areas reach no others.
    const std::uint32_t areas = options.blocks * 2;
    out.reference_bits = mer_bits_for(std::uint64_t(options.blocks) * 512 - 1);
    std::vector<std::uint64_t> area_pos, group_pos;
    mer_bit_writer w;

    if (!options.indexed) {
        for (std::uint32_t a = 0; a < areas; ++a) {
            area_pos.push_back(w.byte_size());
            const auto hs = area_headwords(headwords, a);
            if (hs.empty())
                continue;
            put_presence(w, hs);
            for (const auto &[o, meanings] : hs) {
                w.nibble_number(static_cast<std::uint32_t>(meanings->size()));
                for (const Meaning &m : *meanings) {
                    put_meaning(w, m, options.coded, out.reference_bits);
                    std::size_t refs = 0;
                    for (const auto &l : m.relations)
                        refs += l.size();
                    out.most_references = std::max(out.most_references, refs);
                    ++out.stored;
                }
            }
            w.pad();
        }
        // The closing position gives the last area an end. An empty area has the same position as
        // the one after it.
        area_pos.push_back(w.byte_size());
        out.data = w.bytes;
        position_tables(area_pos, out.area_low, out.area_steps);
        return out;
    }

    // Indexed lists: store the meanings, shared where the headwords allow it.
    std::vector<Meaning> stored;
    std::map<std::pair<std::uint32_t, std::size_t>, std::size_t> which;
    std::map<ShareKey, std::vector<Ref>> alike;
    for (const auto &[h, meanings] : headwords)
        for (std::size_t i = 0; i < meanings.size(); ++i) {
            const Meaning &m = meanings[i];
            // A meaning that already names its own headword is stored as it stands, since the
            // sharing below relies on that headword being absent from the list.
            if (contains(m, h)) {
                which[{h, i}] = stored.size();
                stored.push_back(m);
                continue;
            }
            ShareKey key{m.pos, m.text, m.relations};
            key.relations[0].push_back(h);
            std::sort(key.relations[0].begin(), key.relations[0].end());
            alike[key].push_back({h, i});
        }
    for (auto &[key, refs] : alike) {
        std::vector<Ref> left = refs;
        while (!left.empty()) {
            const Ref f = left[0];
            const Meaning &fm = headwords.at(f.headword)[f.index];
            // Relation 0 of the shared meaning: f's with its own headword put back somewhere.
            std::vector<std::uint32_t> best;
            std::vector<std::size_t> best_members;
            // Tries each place for the missing headword and keeps the one that fits the most
            // meanings, the earliest on a tie. Take 5 with the list 7 9, 7 with 5 9, and 9 with 7
            // 5. Putting 5 first gives 5 7 9, which fits the first two; putting it second gives 7
            // 5 9, which fits all three.
            for (std::size_t p = 0; p <= fm.relations[0].size(); ++p) {
                std::vector<std::uint32_t> s = fm.relations[0];
                s.insert(s.begin() + static_cast<std::ptrdiff_t>(p), f.headword);
                std::vector<std::size_t> members;
                for (std::size_t k = 0; k < left.size(); ++k)
                    if (without_equals(s, left[k].headword,
                                       headwords.at(left[k].headword)[left[k].index].relations[0]))
                        members.push_back(k);
                if (members.size() > best_members.size()) {
                    best = s;
                    best_members = members;
                }
            }
            Meaning shared = fm;
            if (best_members.size() > 1) {
                shared.relations[0] = best;
                out.shared += best_members.size();
            } else {
                // Index 0 is f itself, stored without its headword put back. Each round thus
                // removes at least f from `left`, and the loop ends.
                best_members = {0};
            }
            for (std::size_t k : best_members)
                which[{left[k].headword, left[k].index}] = stored.size();
            stored.push_back(shared);
            std::vector<Ref> rest;
            for (std::size_t k = 0; k < left.size(); ++k)
                if (std::find(best_members.begin(), best_members.end(), k) == best_members.end())
                    rest.push_back(left[k]);
            left.swap(rest);
        }
    }
    out.stored = stored.size();
    for (const Meaning &m : stored) {
        // A shared meaning is counted with the headword put back, so its count is one more than
        // the related words any of its headwords had.
        std::size_t refs = 0;
        for (const auto &l : m.relations)
            refs += l.size();
        out.most_references = std::max(out.most_references, refs);
    }

    // Groups, in the order in which the headwords first use their meanings.
    const std::size_t group_size =
        std::min<std::size_t>(std::max<std::size_t>(options.group_size, 1), 16);
    std::vector<std::pair<std::size_t, std::size_t>> place(stored.size(), {SIZE_MAX, 0});
    std::vector<std::vector<std::size_t>> groups;
    for (const auto &[h, meanings] : headwords)
        for (std::size_t i = 0; i < meanings.size(); ++i) {
            const std::size_t s = which.at({h, i});
            // A shared meaning keeps the place its first headword gave it; later headwords point
            // to the same slot.
            if (place[s].first != SIZE_MAX)
                continue;
            if (groups.empty() || groups.back().size() == group_size)
                groups.emplace_back();
            place[s] = {groups.size() - 1, groups.back().size()};
            groups.back().push_back(s);
        }
    const unsigned group_bits = mer_bits_for(groups.empty() ? 0 : groups.size() - 1);
    out.pointer_bits = 1 + group_bits + 4;
    if (out.pointer_bits > 32)
        throw std::runtime_error("too many meaning groups");
    // The top bit marks a headword's last pointer and takes the place of a count. With 7 group
    // bits a pointer has 12 bits: group 5, slot 3 is 5 * 16 + 3 = 83, or 2131 with the mark.
    const std::uint32_t last = 1u << (out.pointer_bits - 1);
    for (std::uint32_t a = 0; a < areas; ++a) {
        area_pos.push_back(w.byte_size());
        const auto hs = area_headwords(headwords, a);
        if (hs.empty())
            continue;
        put_presence(w, hs);
        for (const auto &[o, meanings] : hs) {
            const std::uint32_t h = a << 8 | o;
            for (std::size_t i = 0; i < meanings->size(); ++i) {
                const auto [g, slot] = place[which.at({h, i})];
                std::uint32_t p = static_cast<std::uint32_t>(g << 4 | slot);
                if (i + 1 == meanings->size())
                    p |= last;
                w.put(p, out.pointer_bits);
            }
        }
        w.pad();
    }
    area_pos.push_back(w.byte_size());
    for (const auto &g : groups) {
        // Groups go into the same stream as the areas, so their positions count from the start of
        // the meaning data, not from the first group.
        group_pos.push_back(w.byte_size());
        for (std::size_t s : g)
            put_meaning(w, stored[s], options.coded, out.reference_bits);
        w.pad();
    }
    // Without any groups the table still gets one position, the end of the data.
    if (group_pos.empty())
        group_pos.push_back(w.byte_size());
    out.data = w.bytes;
    position_tables(area_pos, out.area_low, out.area_steps);
    position_tables(group_pos, out.group_low, out.group_steps);
    return out;
}

} // namespace mkths
