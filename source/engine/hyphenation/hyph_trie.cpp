// Building the match index of a pattern table from its packed buckets.

#include "engine/hyphenation/hyph_trie.h"

#include "engine/hyphenation/hyphenation_file.h"

#include <map>
#include <memory>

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
    uint8_t values[32];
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

// A trie under construction.
struct BuildNode {
    std::map<uint8_t, std::unique_ptr<BuildNode>> children;
    std::vector<uint8_t> values;
};

void flatten(const BuildNode &b, uint32_t index, mer_hyph_trie &trie) {
    // Children take consecutive node numbers, so their edges can be written at once.
    const uint32_t first_child = static_cast<uint32_t>(trie.nodes.size());
    trie.nodes[index].edges_begin = static_cast<uint32_t>(trie.edge_symbols.size());
    trie.nodes[index].edges_count = static_cast<uint32_t>(b.children.size());
    trie.nodes[index].values_begin = static_cast<uint32_t>(trie.values.size());
    trie.nodes[index].values_count = static_cast<uint32_t>(b.values.size());
    trie.values.insert(trie.values.end(), b.values.begin(), b.values.end());
    uint32_t k = 0;
    for (const auto &c : b.children) {
        trie.edge_symbols.push_back(c.first);
        trie.edge_targets.push_back(first_child + k++);
    }
    trie.nodes.resize(trie.nodes.size() + b.children.size());
    k = 0;
    for (const auto &c : b.children)
        flatten(*c.second, first_child + k++, trie);
}

} // namespace

void mer_hyph_build_trie(const mer_hyph &h, const mer_hyph_table &table, mer_hyph_trie &trie) {
    BuildNode root;
    BucketCursor c;
    c.table = &table;
    c.h = &h;
    for (uint32_t b = 0; b < table.count; ++b) {
        if (b + 1 < table.count && table.keys[b + 1] == table.keys[b])
            continue; // the merge only ever reaches the last bucket of a key
        const uint8_t first = static_cast<uint8_t>(table.keys[b] >> 8);
        const uint8_t second = static_cast<uint8_t>(table.keys[b] & 0xFF);
        c.start_bucket(b);
        while (c.next_entry()) {
            if (c.key_length < 2 || c.key[0] != first || c.key[1] != second)
                continue;
            BuildNode *n = &root;
            for (uint32_t i = 0; i < c.key_length; ++i) {
                auto &slot = n->children[c.key[i]];
                if (!slot)
                    slot.reset(new BuildNode);
                n = slot.get();
            }
            n->values.insert(n->values.end(), c.values, c.values + c.value_count);
        }
    }
    trie = mer_hyph_trie();
    trie.nodes.resize(1);
    flatten(root, 0, trie);
    const mer_hyph_trie::Node &r = trie.nodes[0];
    for (uint32_t k = 0; k < r.edges_count; ++k) {
        const uint8_t a = trie.edge_symbols[r.edges_begin + k];
        const uint32_t child = trie.edge_targets[r.edges_begin + k];
        const mer_hyph_trie::Node &n = trie.nodes[child];
        if (n.edges_count == 0)
            continue;
        trie.pair_nodes.resize(trie.pair_nodes.size() + 256, 0);
        trie.pair_block[a] = static_cast<uint32_t>(trie.pair_nodes.size() / 256);
        uint32_t *block = trie.pair_nodes.data() + trie.pair_nodes.size() - 256;
        for (uint32_t e = 0; e < n.edges_count; ++e)
            block[trie.edge_symbols[n.edges_begin + e]] = trie.edge_targets[n.edges_begin + e];
    }
}

} // namespace quorlex
