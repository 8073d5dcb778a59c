// Building the match index of a pattern table from its packed buckets.

#include "engine/hyphenation/hyph_trie.h"

#include "engine/hyphenation/hyphenation_file.h"

#include <algorithm>
#include <string>
#include <vector>

namespace quorlex {

namespace {

// Reads the entries of one bucket: front-coded keys and their values, symbols one or two to
// a byte.
struct BucketCursor {
    const mer_hyph_table *table;
    const mer_hyph *h;
    uint32_t pos = 0;    // read position in the table's text
    uint8_t pending = 0; // second symbol of the last byte read, when it had one
    bool has_pending = false;
    int next_header = -1; // the header that ended the last entry's letters, once read
    bool ended = false;
    uint8_t key[MER_HYPH_KEY_MAX];
    uint32_t key_length = 0;
    uint8_t values[96]; // every position of the longest key, and the steps between them
    uint32_t value_count = 0;

    void start_bucket(uint32_t b) {
        pos = table->offsets[b];
        has_pending = false;
        next_header = -1;
        ended = false;
        key[0] = static_cast<uint8_t>(table->keys[b] >> 8);
        key_length = 1;
        value_count = 0;
    }

    // Next symbol of the bucket, or -1 at its NUL.
    int symbol() {
        if (has_pending) {
            has_pending = false;
            return pending;
        }
        if (pos >= table->text.size())
            return -1;
        uint8_t b = table->text[pos];
        if (b == 0)
            return -1;
        ++pos;
        uint8_t second = h->symbols_b[b];
        if (second != 0) {
            pending = second;
            has_pending = true;
        }
        return h->symbols_a[b];
    }

    void add_value(uint8_t v) {
        if (value_count < sizeof values)
            values[value_count++] = v;
    }

    // Decodes the next entry of the bucket into key and values; false at the bucket's end
    // (its NUL, or a header whose low five bits are 0).
    bool next_entry() {
        if (ended)
            return false;
        int header = next_header >= 0 ? next_header : symbol();
        next_header = -1;
        if (header < 0 || (header & 31) == 0) {
            ended = true;
            return false;
        }
        uint32_t shared = static_cast<uint32_t>(header & 31) - 1;
        if (shared < key_length)
            key_length = shared;
        value_count = 0;
        if (header & 32)
            add_value(h->shared_a);
        else if (header & 64)
            add_value(h->shared_b);
        int s = symbol();
        while (s >= 0 && s < MER_HYPH_BOUNDARY) {
            add_value(static_cast<uint8_t>(s));
            s = symbol();
        }
        while (s >= MER_HYPH_BOUNDARY) {
            if (key_length < MER_HYPH_KEY_MAX)
                key[key_length++] = static_cast<uint8_t>(s);
            s = symbol();
        }
        // The header of the next entry; the NUL counts as the header that ends the bucket.
        next_header = s < 0 ? 0 : s;
        return true;
    }
};

// One decoded entry of the table: its key and where its values stand in the values read.
struct Entry {
    std::basic_string<uint8_t> key;
    uint32_t values_at;
    uint32_t values_count;
};

// Calls visit(cursor) for every entry the index takes: of several buckets with one key only the
// last (the merge only ever reaches it), and only entries whose key starts with their bucket's.
template <typename Visit>
void each_entry(const mer_hyph &h, const mer_hyph_table &table, Visit visit) {
    BucketCursor c;
    c.table = &table;
    c.h = &h;
    for (uint32_t b = 0; b < table.count; ++b) {
        if (b + 1 < table.count && table.keys[b + 1] == table.keys[b])
            continue;
        const uint8_t first = static_cast<uint8_t>(table.keys[b] >> 8);
        const uint8_t second = static_cast<uint8_t>(table.keys[b] & 0xFF);
        c.start_bucket(b);
        while (c.next_entry())
            if (c.key_length >= 2 && c.key[0] == first && c.key[1] == second)
                visit(c);
    }
}

// Lays out the node `index`, which stands for the first `depth` symbols of the sorted entries
// [lo, hi): the values of the entries whose key ends there, in table order, then its children
// in symbol order, numbered consecutively, each laid out after all of them are numbered.
void lay_out(const std::vector<Entry> &entries, const std::vector<uint8_t> &values, size_t lo,
             size_t hi, size_t depth, uint32_t index, mer_hyph_trie &trie) {
    size_t i = lo;
    uint32_t count = 0;
    for (; i < hi && entries[i].key.size() == depth; ++i)
        count += entries[i].values_count;
    if (count > 0) {
        trie.nodes[index].values_at = static_cast<uint32_t>(trie.values.size());
        if (count < mer_hyph_trie::kLongCount) {
            trie.values.push_back(static_cast<uint8_t>(count));
        } else {
            trie.values.push_back(mer_hyph_trie::kLongCount);
            for (int shift = 0; shift < 32; shift += 8)
                trie.values.push_back(static_cast<uint8_t>(count >> shift));
        }
        for (size_t e = lo; e < i; ++e)
            trie.values.insert(trie.values.end(), values.begin() + entries[e].values_at,
                               values.begin() + entries[e].values_at + entries[e].values_count);
    }
    const uint32_t first_child = static_cast<uint32_t>(trie.nodes.size());
    trie.nodes[index].first_child = first_child;
    auto starts_group = [&](size_t j) {
        return j == i || entries[j].key[depth] != entries[j - 1].key[depth];
    };
    uint32_t children = 0;
    for (size_t j = i; j < hi; ++j)
        if (starts_group(j)) {
            const uint8_t symbol = entries[j].key[depth];
            trie.node_symbols.push_back(symbol);
            if (trie.small_alphabet) {
                const uint32_t bit = trie.symbol_index[symbol];
                trie.nodes[index].child_bits[bit >> 5] |= 1u << (bit & 31);
            }
            ++children;
        }
    trie.nodes.resize(trie.nodes.size() + children);
    if (!trie.small_alphabet) {
        trie.child_counts[index] = static_cast<uint16_t>(children);
        trie.child_counts.resize(trie.nodes.size());
    }
    uint32_t k = 0;
    for (size_t j = i; j < hi; ++k) {
        size_t end = j + 1;
        while (end < hi && !starts_group(end))
            ++end;
        lay_out(entries, values, j, end, depth + 1, first_child + k, trie);
        j = end;
    }
}

} // namespace

void mer_hyph_build_trie(const mer_hyph &h, const mer_hyph_table &table, mer_hyph_trie &trie) {
    // The entries are counted first and read into arrays of their exact sizes, then sorted and
    // laid out into the trie's arrays, also of their exact sizes: a tree of small allocations
    // would leave the process's heap many times the size of the index once it is freed.
    size_t count = 0, value_total = 0;
    each_entry(h, table, [&](const BucketCursor &c) {
        ++count;
        value_total += c.value_count;
    });
    std::vector<Entry> entries;
    std::vector<uint8_t> values;
    entries.reserve(count);
    values.reserve(value_total);
    each_entry(h, table, [&](const BucketCursor &c) {
        entries.push_back({std::basic_string<uint8_t>(c.key, c.key_length),
                           static_cast<uint32_t>(values.size()), c.value_count});
        values.insert(values.end(), c.values, c.values + c.value_count);
    });
    // Equal keys stay in table order, so their values follow each other as they were read.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry &a, const Entry &b) { return a.key < b.key; });
    size_t nodes = 1;
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t shared = 0;
        if (i > 0)
            while (shared < entries[i].key.size() && shared < entries[i - 1].key.size() &&
                   entries[i].key[shared] == entries[i - 1].key[shared])
                ++shared;
        nodes += entries[i].key.size() - shared;
    }
    // With few symbols every node holds the set of its children's symbols; with more, the
    // number of its children.
    bool used[256] = {};
    for (const Entry &e : entries)
        for (const uint8_t symbol : e.key)
            used[symbol] = true;
    uint32_t symbols = 0;
    for (const bool u : used)
        symbols += u;
    trie = mer_hyph_trie();
    trie.small_alphabet = symbols <= mer_hyph_trie::kSmallAlphabet;
    if (trie.small_alphabet) {
        uint8_t next = 0;
        for (int c = 0; c < 256; ++c)
            if (used[c])
                trie.symbol_index[c] = next++;
    } else {
        trie.child_counts.reserve(nodes);
        trie.child_counts.resize(1);
    }
    trie.nodes.reserve(nodes);
    trie.node_symbols.reserve(nodes);
    // Each key's values are preceded by their number.
    size_t value_room = 1;
    for (size_t i = 0; i < entries.size();) {
        size_t end = i, key_values = 0;
        for (; end < entries.size() && entries[end].key == entries[i].key; ++end)
            key_values += entries[end].values_count;
        if (key_values > 0)
            value_room += key_values + (key_values < mer_hyph_trie::kLongCount ? 1 : 5);
        i = end;
    }
    trie.values.reserve(value_room);
    trie.values.push_back(0); // the number of values of a node without any
    trie.nodes.resize(1);
    trie.node_symbols.push_back(0); // the root is reached by no symbol
    lay_out(entries, values, 0, entries.size(), 0, 0, trie);
    const uint32_t root_children = trie.children(0);
    const uint32_t root_first = trie.nodes[0].first_child;
    size_t blocks = 0;
    for (uint32_t k = 0; k < root_children; ++k)
        blocks += trie.children(root_first + k) != 0;
    trie.pair_nodes.reserve(blocks * 256);
    for (uint32_t k = 0; k < root_children; ++k) {
        const uint32_t child = root_first + k;
        const uint32_t grandchildren = trie.children(child);
        if (grandchildren == 0)
            continue;
        trie.pair_nodes.resize(trie.pair_nodes.size() + 256, 0);
        trie.pair_block[trie.node_symbols[child]] =
            static_cast<uint32_t>(trie.pair_nodes.size() / 256);
        uint32_t *block = trie.pair_nodes.data() + trie.pair_nodes.size() - 256;
        const uint32_t first = trie.nodes[child].first_child;
        for (uint32_t e = 0; e < grandchildren; ++e)
            block[trie.node_symbols[first + e]] = first + e;
    }
}

} // namespace quorlex
