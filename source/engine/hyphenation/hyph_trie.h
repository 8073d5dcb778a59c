#pragma once
// The match index of a pattern table: the entries of its buckets, decoded once when the file
// is opened, in a trie over their keys. Matching a word then follows each suffix of its marked
// form down the trie and finds every entry whose key is a prefix of the suffix, which is what
// a merge of the sorted suffixes with the sorted buckets finds, in a few steps per suffix.
// Concurrency: A trie is read-only once built: any threads may match against it at once.

#include <cstdint>
#include <vector>

namespace quorlex {

struct mer_hyph;
struct mer_hyph_table;

struct mer_hyph_trie {
    // The children of a node are numbered consecutively in symbol order: child k of a node is
    // node first_child + k, and every node but the root is the child of one node.
    struct Node {
        uint32_t first_child = 0;
        // Where the values of the entries whose key ends here stand in values (see
        // node_values); 0 for none.
        uint32_t values_at = 0;
        // With a small alphabet: bit i (of the low word, then the high one) set when the node
        // has a child by the symbol of index i (symbol_index), so that the child is first_child
        // + the bits set below bit i.
        uint32_t child_bits[2] = {0, 0};
    };
    std::vector<Node> nodes; // node 0 is the root
    // The symbol by which each node is reached from its parent (none for the root), and the
    // number of children of each node (kept only without a small alphabet, where the bit sets
    // count them).
    std::vector<uint8_t> node_symbols;
    std::vector<uint16_t> child_counts;
    // The values of each node that has any: their number (one byte below kLongCount, else
    // kLongCount and four bytes, lowest first), then the values. values[0] is a number 0, where
    // the nodes without values point.
    std::vector<uint8_t> values;
    static constexpr uint8_t kLongCount = 0xFF;
    // The node of every two-symbol prefix, 256 per first symbol that has any: the first step
    // of each match is one load instead of two searches.
    std::vector<uint32_t> pair_nodes;
    uint32_t pair_block[256] = {}; // 1 + the first symbol's block in pair_nodes, 0 for none
    // The index of every symbol that labels a node, kNoIndex for the others; used when the
    // trie has at most 64 symbols (small_alphabet), else children are searched by symbol.
    static constexpr uint8_t kNoIndex = 0xFF;
    static constexpr uint32_t kSmallAlphabet = 64;
    uint8_t symbol_index[256];
    bool small_alphabet = false;

    mer_hyph_trie() {
        for (uint8_t &i : symbol_index)
            i = kNoIndex;
    }

    // Node of the two-symbol prefix (a, b), 0 for none.
    uint32_t pair(uint8_t a, uint8_t b) const {
        const uint32_t block = pair_block[a];
        return block ? pair_nodes[(block - 1) * 256u + b] : 0;
    }

    bool empty() const { return nodes.size() <= 1; }
    // The values of a node: the first of them, their number in count.
    const uint8_t *node_values(const Node &n, uint32_t &count) const {
        const uint8_t *v = values.data() + n.values_at;
        count = *v++;
        if (count == kLongCount) {
            count =
                uint32_t(v[0]) | uint32_t(v[1]) << 8 | uint32_t(v[2]) << 16 | uint32_t(v[3]) << 24;
            v += 4;
        }
        return v;
    }
    // The number of children of a node.
    uint32_t children(uint32_t node) const {
        if (small_alphabet)
            return bits_set64(child_set(nodes[node]));
        return child_counts[node];
    }
    // True when a node has no children.
    bool leaf(uint32_t node) const {
        if (small_alphabet)
            return child_set(nodes[node]) == 0;
        return child_counts[node] == 0;
    }
    // Child of a node by symbol, 0 for none.
    uint32_t child(uint32_t node, uint8_t symbol) const {
        const Node &n = nodes[node];
        if (small_alphabet)
            return small_child(n, symbol_index[symbol]);
        const uint8_t *first = node_symbols.data() + n.first_child;
        const uint32_t count = child_counts[node];
        uint32_t lo = 0, hi = count;
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            if (first[mid] < symbol)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < count && first[lo] == symbol ? n.first_child + lo : 0;
    }

    // With a small alphabet: the child of a node by the symbol of index i (any index, kNoIndex
    // included), 0 for none.
    uint32_t small_child(const Node &n, uint32_t i) const {
        const uint64_t bits = child_set(n);
        if (i >= kSmallAlphabet || !(bits >> i & 1))
            return 0;
        return n.first_child + bits_set64(bits & ((uint64_t(1) << i) - 1));
    }

    // With a small alphabet: the node's child bits as one word, bit i for the symbol of index i.
    static uint64_t child_set(const Node &n) {
        return uint64_t(n.child_bits[1]) << 32 | n.child_bits[0];
    }
    // The number of bits set in a word.
    static uint32_t bits_set64(uint64_t v) {
        v = v - ((v >> 1) & 0x5555555555555555ull);
        v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
        v = (v + (v >> 4)) & 0x0F0F0F0F0F0F0F0Full;
        return static_cast<uint32_t>((v * 0x0101010101010101ull) >> 56);
    }
};

// Decodes every bucket of the table and builds its trie. Entries whose key does not start
// with their bucket's key (a file that breaks the ordering rules) are left out, and of several
// buckets with one key the last is used, as the merge would. Throws std::bad_alloc.
void mer_hyph_build_trie(const mer_hyph &handle, const mer_hyph_table &table, mer_hyph_trie &trie);

} // namespace quorlex
