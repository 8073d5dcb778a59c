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
    struct Node {
        uint32_t edges_begin = 0; // children in edge_symbols / edge_targets, sorted by symbol
        uint32_t edges_count = 0;
        uint32_t values_begin = 0; // the values of the entry whose key ends here
        uint32_t values_count = 0;
    };
    std::vector<Node> nodes; // node 0 is the root
    std::vector<uint8_t> edge_symbols;
    std::vector<uint32_t> edge_targets;
    std::vector<uint8_t> values;
    // The node of every two-symbol prefix, 256 per first symbol that has any: the first step
    // of each match is one load instead of two searches.
    std::vector<uint32_t> pair_nodes;
    uint32_t pair_block[256] = {}; // 1 + the first symbol's block in pair_nodes, 0 for none

    // Node of the two-symbol prefix (a, b), 0 for none.
    uint32_t pair(uint8_t a, uint8_t b) const {
        const uint32_t block = pair_block[a];
        return block ? pair_nodes[(block - 1) * 256u + b] : 0;
    }

    bool empty() const { return nodes.size() <= 1; }
    // Child of a node by symbol, 0 for none.
    uint32_t child(uint32_t node, uint8_t symbol) const {
        const Node &n = nodes[node];
        const uint8_t *first = edge_symbols.data() + n.edges_begin;
        uint32_t lo = 0, hi = n.edges_count;
        while (lo < hi) {
            uint32_t mid = (lo + hi) / 2;
            if (first[mid] < symbol)
                lo = mid + 1;
            else
                hi = mid;
        }
        return lo < n.edges_count && first[lo] == symbol ? edge_targets[n.edges_begin + lo] : 0;
    }
};

// Decodes every bucket of the table and builds its trie. Entries whose key does not start
// with their bucket's key (a file that breaks the ordering rules) are left out, and of several
// buckets with one key the last is used, as the merge would. Throws std::bad_alloc.
void mer_hyph_build_trie(const mer_hyph &handle, const mer_hyph_table &table, mer_hyph_trie &trie);

} // namespace quorlex
