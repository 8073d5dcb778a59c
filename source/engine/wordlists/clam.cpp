#include "engine/wordlists/clam.h"

#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/handle_lock.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/base/word_filter.h"
#include "engine/text/chartables.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"

namespace quorlex {

namespace {

// Priority class of clam blocks in the shared page cache.
constexpr std::uint32_t kClamClass = 1;
constexpr std::uint32_t kRead = MER_CACHE_READ | kClamClass;
constexpr std::uint32_t kWrite = MER_CACHE_WRITE | kClamClass;
constexpr std::uint16_t kLeafBit = 0x8000;
constexpr std::uint16_t kNoLink = 0xFFFF;
constexpr std::size_t kEntriesStart = 4;
constexpr std::size_t kMaxLevels = 6;
// A split puts the entries from the first one that ends at or after this offset into the new
// block.
constexpr std::size_t kSplitOffset = 512;

// Key codes of the stored form.
constexpr std::uint8_t kKeyMarkFirst = 1; // hyphenation marks 4, 5, 6 become 1, 2, 3
constexpr std::uint8_t kKeyMarkLast = 3;
constexpr std::uint8_t kKeyPair = 4; // the byte 8 before a pair's correction

using Key = std::basic_string<std::uint8_t>;

struct Entry {
    std::uint16_t value;
    Key key;
};

struct Node {
    bool leaf = true;
    std::uint16_t link = kNoLink;
    std::vector<Entry> entries;
};

bool is_mark_code(std::uint8_t c) { return c >= kKeyMarkFirst && c <= kKeyMarkLast; }

// Moves i past the codes that the key comparison skips: the mark codes, except a 3 directly
// before the pair code, and, once the side has passed its pair code, the codes 4 to 7.
void skip_codes(const std::uint8_t *s, std::size_t len, bool pair, std::size_t &i) {
    for (; i < len; ++i) {
        const std::uint8_t c = s[i];
        const bool mark = is_mark_code(c) && !(c == 3 && i + 1 < len && s[i + 1] == kKeyPair);
        if (!mark && !(pair && c >= 4 && c <= 7))
            return;
    }
}

// Key comparison, with the codes that skip_codes passes over left out on both sides.
int compare_keys(const std::uint8_t *a, std::size_t alen, const std::uint8_t *b, std::size_t blen) {
    std::size_t i = 0, j = 0;
    // Equal bytes of 8 and above are compared as they are; only the codes below 8 need the
    // skipping rules.
    while (i < alen && j < blen && a[i] == b[j] && a[i] >= 8) {
        ++i;
        ++j;
    }
    bool a_pair = false, b_pair = false;
    for (;;) {
        skip_codes(a, alen, a_pair, i);
        skip_codes(b, blen, b_pair, j);
        const int ca = i < alen ? a[i] : 0;
        const int cb = j < blen ? b[j] : 0;
        if (ca != cb || (i >= alen && j >= blen))
            return ca - cb;
        if (ca == kKeyPair)
            a_pair = b_pair = true;
        ++i;
        ++j;
    }
}

int compare_keys(const Key &a, const Key &b) {
    return compare_keys(a.data(), a.size(), b.data(), b.size());
}

// Walks the entries of one block in place: the link and used end first, then each entry's
// value and front-compressed key. Every offset, drop count and key length is checked.
class BlockEntries {
public:
    // False for a block whose used end cannot be.
    bool start_block(const std::uint8_t *buffer) {
        ByteReader r(buffer, MER_BLOCK_SIZE);
        std::uint16_t used = 0;
        if (!r.u16le(link_) || !r.u16le(used))
            return false;
        leaf_ = (used & kLeafBit) != 0;
        const std::size_t end = used & 0x7FFF;
        return end >= kEntriesStart && end <= MER_BLOCK_SIZE && r.sub_at(0, end, body_) &&
               body_.seek(kEntriesStart);
    }
    // 1 and the next entry, 0 after the last, -1 for an entry that cannot be.
    int next_entry() {
        if (done_ || body_.remaining() == 0)
            return 0;
        std::uint8_t drop = 0;
        const char *text = nullptr;
        std::size_t n = 0;
        if (!body_.u16le(value_) || !body_.u8(drop) || !body_.cstr(text, n) || drop > length_ ||
            length_ - drop + n > MER_CLAM_KEY_MAX || length_ - drop + n == 0)
            return -1;
        length_ -= drop;
        std::memcpy(key_ + length_, text, n);
        length_ += n;
        // The pad byte of the last entry may lie past the used end.
        if (body_.position() % 2 != 0 && !body_.skip(1))
            done_ = true;
        return 1;
    }
    bool leaf() const { return leaf_; }
    std::uint16_t link() const { return link_; }
    std::uint16_t value() const { return value_; }
    const std::uint8_t *key() const { return key_; }
    std::size_t length() const { return length_; }

private:
    ByteReader body_;
    bool leaf_ = false, done_ = false;
    std::uint16_t link_ = 0, value_ = 0;
    std::size_t length_ = 0;
    std::uint8_t key_[MER_CLAM_KEY_MAX + 1];
};

// Decodes one block; false for a block that cannot be a clam block.
bool decode_block(const std::uint8_t *buffer, bool root, Node &node) {
    BlockEntries block;
    if (!block.start_block(buffer))
        return false;
    node.leaf = block.leaf();
    node.link = root ? kNoLink : block.link();
    node.entries.clear();
    int more;
    while ((more = block.next_entry()) > 0)
        node.entries.push_back({block.value(), Key(block.key(), block.length())});
    return more == 0 && !node.entries.empty();
}

std::size_t common_prefix(const Key &a, const Key &b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n])
        ++n;
    return n;
}

// Byte offsets at which each entry ends when the entries are encoded from offset 4.
std::vector<std::size_t> entry_ends(const std::vector<Entry> &entries) {
    std::vector<std::size_t> ends;
    ends.reserve(entries.size());
    std::size_t pos = kEntriesStart;
    const Key *previous = nullptr;
    for (const Entry &e : entries) {
        const std::size_t keep = previous != nullptr ? common_prefix(*previous, e.key) : 0;
        pos += 3 + (e.key.size() - keep) + 1;
        pos += pos % 2;
        ends.push_back(pos);
        previous = &e.key;
    }
    return ends;
}

std::size_t encoded_size(const std::vector<Entry> &entries) {
    if (entries.empty())
        return kEntriesStart;
    return entry_ends(entries).back();
}

// Encodes a node into a 1024-byte buffer; false when it does not fit. `head` holds the first
// two bytes (the link, or the root's version and language).
bool encode_block(const Node &node, std::uint8_t head0, std::uint8_t head1, std::uint8_t *out) {
    std::memset(out, 0, MER_BLOCK_SIZE);
    out[0] = head0;
    out[1] = head1;
    std::size_t pos = kEntriesStart;
    const Key *previous = nullptr;
    for (const Entry &e : node.entries) {
        const std::size_t keep = previous != nullptr ? common_prefix(*previous, e.key) : 0;
        const std::size_t drop = previous != nullptr ? previous->size() - keep : 0;
        const std::size_t add = e.key.size() - keep;
        if (pos + 3 + add + 1 > MER_BLOCK_SIZE || drop > 255)
            return false;
        out[pos] = static_cast<std::uint8_t>(e.value & 0xFF);
        out[pos + 1] = static_cast<std::uint8_t>(e.value >> 8);
        out[pos + 2] = static_cast<std::uint8_t>(drop);
        std::memcpy(out + pos + 3, e.key.data() + keep, add);
        pos += 3 + add + 1; // the NUL is already there
        pos += pos % 2;
        previous = &e.key;
    }
    // The pad of the last entry may reach offset 1024; the used end never passes it.
    const std::size_t used = pos > MER_BLOCK_SIZE ? MER_BLOCK_SIZE : pos;
    const std::uint16_t word = static_cast<std::uint16_t>(used | (node.leaf ? kLeafBit : 0));
    out[2] = static_cast<std::uint8_t>(word & 0xFF);
    out[3] = static_cast<std::uint8_t>(word >> 8);
    return true;
}

void mark_damaged(mer_clam *clam) {
    clam->flags |= MER_CLAM_DAMAGED;
    clam->last_error = ERR_IO;
}

bool writable(const mer_clam *clam) {
    return (clam->flags & (MER_CLAM_READONLY | MER_CLAM_DAMAGED)) == 0;
}

bool read_node(mer_clam *clam, std::uint32_t block, Node &node) {
    if (block >= MER_CLAM_BLOCK_LIMIT || block >= clam->holder->blocks) {
        mark_damaged(clam);
        return false;
    }
    const std::uint8_t *buffer =
        mer_cache_get_block(clam->cache, block, clam->holder->stream, kRead);
    if (buffer == nullptr || !decode_block(buffer, block == clam->start, node)) {
        mark_damaged(clam);
        return false;
    }
    return true;
}

bool write_node(mer_clam *clam, std::uint32_t block, const Node &node) {
    std::uint8_t content[MER_BLOCK_SIZE];
    std::uint8_t head0, head1;
    if (block == clam->start) {
        head0 = clam->version;
        head1 = clam->language;
    } else {
        head0 = static_cast<std::uint8_t>(node.link & 0xFF);
        head1 = static_cast<std::uint8_t>(node.link >> 8);
    }
    if (!encode_block(node, head0, head1, content))
        return false;
    std::uint8_t *buffer = mer_cache_get_block(clam->cache, block, clam->holder->stream, kWrite);
    if (buffer == nullptr) {
        clam->last_error = ERR_IO;
        return false;
    }
    std::memcpy(buffer, content, MER_BLOCK_SIZE);
    return true;
}

struct PathStep {
    std::uint32_t block;
    Node node;
    std::size_t index; // the entry followed (interior) or the place of the key (leaf)
};

// Descends from the root to the leaf where `key` is or would be. In the leaf, index is the
// first entry not below the key. False on a structural fault (the clam is then damaged).
bool descend(mer_clam *clam, const Key &key, std::vector<PathStep> &path) {
    path.clear();
    std::uint32_t block = clam->start;
    for (;;) {
        if (path.size() >= kMaxLevels) {
            mark_damaged(clam);
            return false;
        }
        for (const PathStep &step : path)
            if (step.block == block) {
                mark_damaged(clam);
                return false;
            }
        PathStep step;
        step.block = block;
        if (!read_node(clam, block, step.node))
            return false;
        std::vector<Entry> &entries = step.node.entries;
        if (step.node.leaf) {
            std::size_t i = 0;
            while (i < entries.size() && compare_keys(entries[i].key, key) < 0)
                ++i;
            step.index = i;
            path.push_back(std::move(step));
            return true;
        }
        // The child of the last entry whose key is not above the key; the first child for a
        // key below every entry (only the lowest key of the tree can be that).
        std::size_t i = 0;
        while (i + 1 < entries.size() && compare_keys(entries[i + 1].key, key) <= 0)
            ++i;
        step.index = i;
        block = entries[i].value;
        path.push_back(std::move(step));
    }
}

// The lookup of one key without building the blocks' entry lists: each block on the way is
// walked in place in the cache's buffer, with the same checks as a full decode. 1 found (the
// entry in value and out_key), 0 absent, -1 a structural fault (the clam is then damaged).
int find_in_place(mer_clam *clam, const Key &key, std::uint16_t &value, Key &out_key) {
    std::uint32_t block = clam->start;
    std::uint32_t path[kMaxLevels];
    for (std::size_t level = 0;; ++level) {
        if (level >= kMaxLevels || block >= MER_CLAM_BLOCK_LIMIT || block >= clam->holder->blocks) {
            mark_damaged(clam);
            return -1;
        }
        for (std::size_t i = 0; i < level; ++i)
            if (path[i] == block) {
                mark_damaged(clam);
                return -1;
            }
        path[level] = block;
        const std::uint8_t *buffer =
            mer_cache_get_block(clam->cache, block, clam->holder->stream, kRead);
        if (buffer == nullptr) {
            mark_damaged(clam);
            return -1;
        }
        BlockEntries entries;
        if (!entries.start_block(buffer)) {
            mark_damaged(clam);
            return -1;
        }
        bool any = false, have_child = false;
        std::uint16_t child = 0;
        int more;
        while ((more = entries.next_entry()) > 0) {
            any = true;
            const int c = compare_keys(entries.key(), entries.length(), key.data(), key.size());
            if (entries.leaf()) {
                if (c == 0) {
                    value = entries.value();
                    out_key.assign(entries.key(), entries.length());
                    return 1;
                }
                if (c > 0)
                    return 0;
            } else {
                // The child of the last entry not above the key, or of the first entry.
                if (c <= 0 || !have_child) {
                    child = entries.value();
                    have_child = true;
                }
                if (c > 0)
                    break;
            }
        }
        if (more < 0 || !any) {
            mark_damaged(clam);
            return -1;
        }
        if (entries.leaf())
            return 0;
        block = child;
    }
}

// Whether the file is whole blocks, as a clam's file must be before it grows; the clam is
// damaged when it is not.
bool whole_blocks(mer_clam *clam) {
    const std::uint64_t size = mer_fsize(clam->holder->stream);
    if (size == ~std::uint64_t(0) || size % MER_BLOCK_SIZE != 0) {
        mark_damaged(clam);
        return false;
    }
    return true;
}

bool allocate_block(mer_clam *clam, std::uint32_t &block) {
    if (!whole_blocks(clam))
        return false;
    if (clam->holder->blocks + 1 >= MER_CLAM_BLOCK_LIMIT - 1)
        return false;
    block = clam->holder->blocks++;
    return true;
}

// Whether every split that one insertion may cause can be made, checked before the first block
// is written, so that a refused insertion leaves the tree as it was: the file must be whole
// blocks, there must be block numbers for a split of every level and the root's new blocks,
// and the tree must not grow past its depth limit.
bool can_split(mer_clam *clam, const std::vector<PathStep> &path) {
    return whole_blocks(clam) && path.size() < kMaxLevels &&
           clam->holder->blocks + path.size() + 2 < MER_CLAM_BLOCK_LIMIT - 1;
}

// Index of the first entry that goes to the new block of a split.
std::size_t split_point(const std::vector<Entry> &entries) {
    const std::vector<std::size_t> ends = entry_ends(entries);
    std::size_t s = 0;
    while (s < ends.size() && ends[s] < kSplitOffset)
        ++s;
    if (s == 0)
        s = 1;
    if (s >= entries.size())
        s = entries.size() - 1;
    return s;
}

// Writes the node at path level `level`, splitting it (and its parents) when it does not fit.
bool store_level(mer_clam *clam, std::vector<PathStep> &path, std::size_t level) {
    PathStep &step = path[level];
    Node &node = step.node;
    if (encoded_size(node.entries) <= MER_BLOCK_SIZE)
        return write_node(clam, step.block, node);
    if (node.entries.size() < 2)
        return false;
    const std::size_t s = split_point(node.entries);
    Node right;
    right.leaf = node.leaf;
    right.entries.assign(node.entries.begin() + static_cast<std::ptrdiff_t>(s), node.entries.end());
    Node left;
    left.leaf = node.leaf;
    left.entries.assign(node.entries.begin(),
                        node.entries.begin() + static_cast<std::ptrdiff_t>(s));
    if (step.block == clam->start) {
        // The root's content moves to a new block, the split-off half to another, and the
        // root becomes an interior block over the two; the moved leaf links to the split-off
        // one, which ends the chain as the root did.
        if (path.size() >= kMaxLevels)
            return false;
        std::uint32_t moved = 0, split = 0;
        if (!allocate_block(clam, moved) || !allocate_block(clam, split))
            return false;
        left.link = node.leaf ? static_cast<std::uint16_t>(split) : kNoLink;
        right.link = kNoLink;
        Node root;
        root.leaf = false;
        root.entries.push_back({static_cast<std::uint16_t>(moved), left.entries.front().key});
        root.entries.push_back({static_cast<std::uint16_t>(split), right.entries.front().key});
        return write_node(clam, moved, left) && write_node(clam, split, right) &&
               write_node(clam, clam->start, root);
    }
    std::uint32_t split = 0;
    if (!allocate_block(clam, split))
        return false;
    right.link = node.leaf ? node.link : kNoLink;
    left.link = node.leaf ? static_cast<std::uint16_t>(split) : kNoLink;
    if (!write_node(clam, split, right) || !write_node(clam, step.block, left))
        return false;
    PathStep &parent = path[level - 1];
    parent.node.entries.insert(parent.node.entries.begin() +
                                   static_cast<std::ptrdiff_t>(parent.index + 1),
                               {static_cast<std::uint16_t>(split), right.entries.front().key});
    return store_level(clam, path, level - 1);
}

// Stores `value` under `key`: replaces the value of an equal key, else inserts the entry
// (unless `only_existing`, which changes present entries only).
bool store_key(mer_clam *clam, const Key &key, std::uint16_t value, bool only_existing) {
    std::vector<PathStep> path;
    if (!descend(clam, key, path))
        return false;
    PathStep &leaf = path.back();
    std::vector<Entry> &entries = leaf.node.entries;
    if (leaf.index < entries.size() && compare_keys(entries[leaf.index].key, key) == 0) {
        if (entries[leaf.index].value == value)
            return true;
        entries[leaf.index].value = value;
        return write_node(clam, leaf.block, leaf.node);
    }
    if (only_existing)
        return true;
    entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(leaf.index), {value, key});
    if (encoded_size(entries) > MER_BLOCK_SIZE && !can_split(clam, path))
        return false;
    return store_level(clam, path, path.size() - 1);
}

std::size_t word_limit(const mer_clam *clam) {
    return (clam->flags & MER_CLAM_UTF8) ? MER_CLAM_UTF8_WORD_MAX : MER_CLAM_WORD_MAX;
}

// The stored form of a word: the group bytes, then the letters with the marks 4, 5, 6 as the
// codes 1, 2, 3 and the byte 8 of a pair as the code 4, followed by the correction as it is.
// False for a word that is too long or holds bytes that no word may hold.
bool build_key(const mer_clam *clam, const char *word, Key &key) {
    const std::size_t length = std::strlen(word);
    // A pair holds a misspelling and a correction of up to a word's length each.
    const std::size_t limit =
        std::strchr(word, MER_CLAM_PAIR) != nullptr ? MER_CLAM_UTF8_WORD_MAX : word_limit(clam);
    if (length == 0 || length > limit)
        return false;
    const std::uint8_t group = static_cast<std::uint8_t>(clam->phon->go);
    key.assign({group, group});
    bool pair = false;
    for (std::size_t i = 0; i < length; ++i) {
        const std::uint8_t c = static_cast<std::uint8_t>(word[i]);
        if (pair) {
            if (c < 32 && !(c >= MER_CLAM_MARK_FIRST && c <= MER_CLAM_MARK_LAST))
                return false;
            key.push_back(c >= MER_CLAM_MARK_FIRST && c <= MER_CLAM_MARK_LAST
                              ? static_cast<std::uint8_t>(c - 3)
                              : c);
        } else if (c >= MER_CLAM_MARK_FIRST && c <= MER_CLAM_MARK_LAST) {
            key.push_back(static_cast<std::uint8_t>(c - 3));
        } else if (c == MER_CLAM_PAIR) {
            key.push_back(kKeyPair);
            pair = true;
        } else if (c < 32) {
            return false;
        } else {
            key.push_back(c);
        }
    }
    return key.size() <= MER_CLAM_KEY_MAX;
}

// The word of a stored key; false when it does not fit into capacity - 1 bytes (the output
// is cut and still NUL-terminated).
bool key_word(const std::uint8_t *key, std::size_t len, char *out, std::size_t capacity,
              bool *marked) {
    if (capacity == 0)
        return false;
    std::size_t n = 0;
    bool pair = false, fits = true;
    if (marked)
        *marked = false;
    for (std::size_t i = 2; i < len; ++i) {
        std::uint8_t c = key[i];
        if (is_mark_code(c)) {
            c = static_cast<std::uint8_t>(c + 3);
            if (marked && !(c == 6 && i + 1 < len && key[i + 1] == kKeyPair))
                *marked = true;
        } else if (!pair && c == kKeyPair) {
            c = MER_CLAM_PAIR;
            pair = true;
        } else if (!pair && c == 11 && i + 1 < len && key[i + 1] == kKeyPair) {
            c = '#'; // a letter placeholder before the pair separator
        }
        if (n + 1 >= capacity) {
            fits = false;
            break;
        }
        out[n++] = static_cast<char>(c);
    }
    out[n] = 0;
    return fits;
}

// The word of an entry as it was written: the stored form with the entry's form flags applied
// (an 8-bit clam's words are stored in their normal form); hyphenation marks stay in place.
void entry_word(const mer_clam *clam, const std::uint8_t *key, std::size_t len, std::uint16_t value,
                char *out, std::size_t capacity, bool *marked) {
    char stored[MER_CLAM_KEY_MAX + 1];
    key_word(key, len, stored, sizeof stored, marked);
    if ((clam->flags & MER_CLAM_UTF8) || value == 0 || value == MER_FORM_LOWER) {
        std::strncpy(out, stored, capacity - 1);
        out[capacity - 1] = 0;
        return;
    }
    std::string letters;
    for (const char *p = stored; *p; ++p) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        if (c < MER_CLAM_MARK_FIRST || c > MER_CLAM_MARK_LAST)
            letters.push_back(*p);
    }
    char written[2 * MER_CLAM_KEY_MAX + 2];
    mer_written_form(letters.c_str(), value, written, sizeof written, clam->language);
    std::string result;
    if (std::strlen(written) == letters.size()) {
        std::size_t k = 0;
        for (const char *p = stored; *p; ++p) {
            const std::uint8_t c = static_cast<std::uint8_t>(*p);
            result.push_back(c >= MER_CLAM_MARK_FIRST && c <= MER_CLAM_MARK_LAST ? *p
                                                                                 : written[k++]);
        }
    } else {
        result = written; // full stops were put back: the marks cannot keep their places
    }
    std::strncpy(out, result.c_str(), capacity - 1);
    out[capacity - 1] = 0;
}

void reset_handle(mer_clam *clam) {
    clam->has_current = false;
    clam->bookmark_valid = false;
    clam->at_end = false;
    clam->returned = 0;
}

void free_handle(mer_clam *clam) {
    if (clam->flags & MER_CLAM_OWNS_PHON)
        mer_phon_free(clam->phon);
    if (!(clam->flags & MER_CLAM_CALLER_FILE) && clam->holder != nullptr)
        mer_fclose(clam->holder->stream);
    delete clam;
}

mer_clam *open_with_stream(mer_clam_file *holder, bool own_stream, std::uint32_t flags,
                           mer_cache *cache, mer_phon *phon, std::uint32_t start,
                           std::uint32_t *status) {
    mer_clam *clam = new (std::nothrow) mer_clam();
    if (clam == nullptr) {
        if (own_stream)
            mer_fclose(holder->stream);
        *status = ERR_ALLOC;
        return nullptr;
    }
    clam->kind = MER_KIND_CLAM;
    clam->flags = static_cast<std::uint16_t>(flags & 0xFFFF & ~MER_CLAM_DAMAGED);
    if (own_stream) {
        clam->own_holder = *holder;
        clam->holder = &clam->own_holder;
        clam->flags &= static_cast<std::uint16_t>(~MER_CLAM_CALLER_FILE);
    } else {
        clam->holder = holder;
        clam->flags |= MER_CLAM_CALLER_FILE;
    }
    clam->cache = cache;
    clam->start = start;
    if (phon == nullptr) {
        phon = mer_phon_default(status);
        if (phon == nullptr) {
            clam->flags &= static_cast<std::uint16_t>(~MER_CLAM_OWNS_PHON);
            free_handle(clam);
            *status = ERR_ALLOC;
            return nullptr;
        }
        clam->flags |= MER_CLAM_OWNS_PHON;
    }
    clam->phon = phon;
    auto fail = [&](std::uint32_t code) -> mer_clam * {
        // Other clams may share a stream of the caller's; only an own stream's blocks go.
        if (own_stream)
            mer_cache_discard(cache, clam->holder->stream);
        free_handle(clam);
        *status = code;
        return nullptr;
    };
    if (cache == nullptr || start >= MER_CLAM_BLOCK_LIMIT)
        return fail(ERR_IO);
    const bool utf8 = (flags & MER_CLAM_UTF8) != 0;
    if (flags & MER_CLAM_CREATE) {
        clam->version = MER_CLAM_VERSION;
        clam->language = utf8 ? 0 : phon->language;
        Node root;
        root.leaf = true;
        const std::uint8_t group = static_cast<std::uint8_t>(phon->go);
        root.entries.push_back({0, Key{group, group}});
        std::uint8_t content[MER_BLOCK_SIZE];
        encode_block(root, clam->version, clam->language, content);
        // The root reaches the file at once, so that the file is a clam from now on.
        std::uint8_t *buffer = mer_cache_get_block(cache, start, clam->holder->stream, kWrite);
        if (buffer == nullptr)
            return fail(ERR_IO);
        std::memcpy(buffer, content, MER_BLOCK_SIZE);
        if (!mer_cache_write_head(cache))
            return fail(ERR_IO);
        if (clam->holder->blocks < start + 1)
            clam->holder->blocks = start + 1;
        return clam;
    }
    if (own_stream) {
        const std::uint64_t size = mer_fsize(clam->holder->stream);
        if (size == ~std::uint64_t(0))
            return fail(ERR_IO);
        std::uint64_t blocks = size / MER_BLOCK_SIZE;
        if (blocks > MER_CLAM_BLOCK_LIMIT)
            blocks = MER_CLAM_BLOCK_LIMIT;
        while (blocks > 0) {
            std::uint8_t head[2] = {0, 0};
            if (mer_fseek(clam->holder->stream, mer_block_offset(blocks - 1)) != 0 ||
                !mer_fread_exact(head, 2, clam->holder->stream))
                return fail(ERR_IO);
            if (head[0] != 0 || head[1] != 0)
                break;
            --blocks;
        }
        if (blocks == 0)
            return fail(ERR_IO);
        clam->holder->blocks = static_cast<std::uint32_t>(blocks);
    }
    if (start >= clam->holder->blocks)
        return fail(ERR_IO);
    const std::uint8_t *buffer = mer_cache_get_block(cache, start, clam->holder->stream, kRead);
    if (buffer == nullptr)
        return fail(ERR_IO);
    std::uint8_t version = buffer[0];
    std::uint8_t language = buffer[1];
    if (!utf8 && !mer_lang_valid(language)) {
        // The older layout: version 5 with the language in byte 0.
        language = buffer[0];
        version = 5;
    }
    if (version != 5 && version != 6)
        return fail(ERR_VERSION);
    const std::uint8_t expected = utf8 ? 0 : phon->language;
    if (language != expected)
        return fail(ERR_LANGUAGE);
    Node root;
    if (!decode_block(buffer, true, root))
        return fail(ERR_IO);
    clam->language = language;
    clam->version = MER_CLAM_VERSION;
    if (version == 5) {
        if (flags & MER_CLAM_READONLY) {
            clam->version = 5;
        } else {
            std::uint8_t *root_block =
                mer_cache_get_block(cache, start, clam->holder->stream, kRead | kWrite);
            if (root_block == nullptr)
                return fail(ERR_IO);
            root_block[0] = MER_CLAM_VERSION;
            root_block[1] = language;
            if (!mer_cache_write_head(cache))
                return fail(ERR_IO);
        }
    }
    return clam;
}

// Follows a leaf's link to the next leaf of the chain. 1 moved (node and block are the next
// leaf), 0 the chain ended, -1 a fault: a link beyond the block numbers, a chain longer than
// the file has blocks (it loops) or a link to a block that is no leaf; the clam is then damaged.
int next_leaf(mer_clam *clam, Node &node, std::uint32_t &block, std::uint32_t &hops) {
    if (node.link == kNoLink)
        return 0;
    if (node.link >= MER_CLAM_BLOCK_LIMIT || ++hops > clam->holder->blocks) {
        mark_damaged(clam);
        return -1;
    }
    block = node.link;
    if (!read_node(clam, block, node))
        return -1;
    if (!node.leaf) {
        mark_damaged(clam);
        return -1;
    }
    return 1;
}

// Moves the bookmark to the next live entry after (block, index) and hands it out.
int next_from(mer_clam *clam, std::uint32_t block, Node &node, std::size_t index, char *out,
              std::size_t capacity) {
    std::uint32_t hops = 0;
    for (;;) {
        while (index < node.entries.size()) {
            const Entry &e = node.entries[index];
            if (e.value != 0) {
                clam->bookmark_valid = true;
                clam->bookmark_block = block;
                clam->bookmark_index = static_cast<std::uint32_t>(index);
                clam->bookmark_len = e.key.size();
                std::memcpy(clam->bookmark_key, e.key.data(), e.key.size());
                ++clam->returned;
                entry_word(clam, e.key.data(), e.key.size(), e.value, out, capacity, nullptr);
                return 1;
            }
            ++index;
        }
        // A fault in the chain ends the listing.
        const int next = next_leaf(clam, node, block, hops);
        if (next == 0) {
            clam->at_end = true;
            clam->bookmark_valid = true;
        }
        if (next <= 0)
            return 0;
        index = 0;
    }
}

bool contains_byte(const char *word, std::uint8_t lo, std::uint8_t hi) {
    for (const char *p = word; *p; ++p) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        if (c >= lo && c <= hi)
            return true;
    }
    return false;
}

// The misspelling part of a pair key (up to its pair code) without mark codes.
Key misspelling_key(const Key &key) {
    Key out;
    for (std::uint8_t c : key) {
        if (c == kKeyPair)
            break;
        if (!is_mark_code(c))
            out.push_back(c);
    }
    return out;
}

// Sets the value of every live pair whose misspelling is `misspelling` to 0.
bool clear_pairs(mer_clam *clam, const std::string &misspelling) {
    Key key;
    if (!build_key(clam, misspelling.c_str(), key))
        return false;
    const Key wanted = misspelling_key(key);
    key.push_back(kKeyPair);
    std::vector<PathStep> path;
    if (!descend(clam, key, path))
        return false;
    std::uint32_t block = path.back().block;
    Node node = std::move(path.back().node);
    std::size_t index = path.back().index;
    // The leaf before the descent's may hold a pair whose mark code sorts it lower; start one
    // entry early is not needed because mark codes are skipped by the comparison.
    std::uint32_t hops = 0;
    for (;;) {
        bool changed = false;
        for (; index < node.entries.size(); ++index) {
            Entry &e = node.entries[index];
            const bool is_pair = e.key.find(kKeyPair, 2) != Key::npos;
            if (!is_pair || misspelling_key(e.key) != wanted)
                return !changed || write_node(clam, block, node);
            if (e.value != 0) {
                e.value = 0;
                changed = true;
            }
        }
        if (changed && !write_node(clam, block, node))
            return false;
        const int next = next_leaf(clam, node, block, hops);
        if (next <= 0)
            return next == 0;
        index = 0;
    }
}

std::size_t count_marks(const Key &key) {
    std::size_t n = 0;
    for (std::uint8_t c : key)
        n += is_mark_code(c) ? 1 : 0;
    return n;
}

std::string strip_marks(const char *word) {
    std::string out;
    for (const char *p = word; *p; ++p) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        if (c < MER_CLAM_MARK_FIRST || c > MER_CLAM_MARK_LAST)
            out.push_back(*p);
    }
    return out;
}

// The stored form of a plain or hyphenated word of an 8-bit clam and its form flags (0 when
// the word cannot be normalised). The marks of a hyphenated word are put back at their places
// when normalisation kept the letters in place (it only changed their case).
std::uint32_t normalise_word(std::uint32_t language, const char *word, std::string &stored) {
    const std::string letters = strip_marks(word);
    char normal[2 * MER_CLAM_WORD_MAX + 2];
    const std::uint32_t flags =
        mer_word_normalize(letters.c_str(), normal, sizeof normal, language);
    if (flags == 0)
        return 0;
    std::string form(normal);
    // A word kept as written (form 16 or 20) has a normal form in two parts; the second, the
    // word as written, is what the clam stores, so that it reads back unchanged.
    const std::size_t cut = form.find(static_cast<char>(MER_PAIR_SEPARATOR));
    if (cut != std::string::npos)
        form = form.substr(cut + 1);
    if (form.empty())
        return 0;
    if (form.size() != letters.size()) {
        stored = form;
        return flags;
    }
    stored.clear();
    std::size_t k = 0;
    for (const char *p = word; *p; ++p) {
        const std::uint8_t c = static_cast<std::uint8_t>(*p);
        if (c >= MER_CLAM_MARK_FIRST && c <= MER_CLAM_MARK_LAST)
            stored.push_back(*p);
        else
            stored.push_back(form[k++]);
    }
    return flags;
}

std::uint32_t normalise_word(const mer_clam *clam, const char *word, std::string &stored) {
    return normalise_word(clam->language, word, stored);
}

// The stored form of a pair (misspelling, byte 8, correction) and the correction's form flags;
// 0 when it cannot be a pair.
std::uint32_t normalise_pair(const mer_clam *clam, const std::string &text, std::string &stored) {
    const std::size_t sep = text.find(static_cast<char>(MER_CLAM_PAIR));
    if (sep == std::string::npos || sep == 0 || sep + 1 >= text.size() || sep > MER_CLAM_WORD_MAX ||
        text.size() - sep - 1 > MER_CLAM_WORD_MAX ||
        contains_byte(text.c_str(), MER_CLAM_MARK_FIRST, MER_CLAM_MARK_LAST) ||
        text.find(static_cast<char>(MER_CLAM_PAIR), sep + 1) != std::string::npos)
        return 0;
    if (clam->flags & MER_CLAM_UTF8) {
        stored = text;
        return 1;
    }
    char wrong[MER_CLAM_WORD_MAX + 1], right[MER_CLAM_WORD_MAX + 1];
    if (mer_word_normalize(text.substr(0, sep).c_str(), wrong, sizeof wrong, clam->language) == 0)
        return 0;
    const std::uint32_t flags =
        mer_word_normalize(text.substr(sep + 1).c_str(), right, sizeof right, clam->language);
    if (flags == 0)
        return 0;
    std::string misspelling(wrong), correction(right);
    const std::size_t cut = misspelling.find(static_cast<char>(MER_PAIR_SEPARATOR));
    if (cut != std::string::npos)
        misspelling.resize(cut);
    bool second_part = false;
    const std::size_t cut2 = correction.find(static_cast<char>(MER_PAIR_SEPARATOR));
    if (cut2 != std::string::npos) {
        correction = correction.substr(cut2 + 1);
        second_part = true;
    }
    if (misspelling.empty() || correction.empty())
        return 0;
    stored = misspelling;
    if (second_part)
        stored.push_back(static_cast<char>(MER_CLAM_MARK_LAST));
    stored.push_back(static_cast<char>(MER_CLAM_PAIR));
    stored += correction;
    return flags;
}

// The accent-tolerant retry: a stored plain word whose letters, each taken as its base letter,
// are those of the looked-for word taken the same way. Stored words are keyed by their
// letters, so the whole list is walked.
bool accent_tolerant_find(mer_clam *clam, const std::string &letters, Entry &out) {
    const std::uint8_t *base = mer_cp_basetab(clam->language);
    if (base == nullptr || letters.empty())
        return false;
    auto fold = [base](const std::string &text) {
        std::string folded;
        for (char c : text)
            folded.push_back(static_cast<char>(base[static_cast<std::uint8_t>(c)]));
        return folded;
    };
    const std::string wanted = fold(letters);
    Key lowest;
    std::vector<PathStep> path;
    if (!descend(clam, lowest, path))
        return false;
    std::uint32_t block = path.back().block;
    Node node = std::move(path.back().node);
    std::uint32_t hops = 0;
    for (;;) {
        for (const Entry &e : node.entries) {
            if (e.value == 0 || e.key.size() != letters.size() + 2 + count_marks(e.key))
                continue;
            char text[MER_CLAM_KEY_MAX + 1];
            key_word(e.key.data(), e.key.size(), text, sizeof text, nullptr);
            const std::string stored = strip_marks(text);
            if (stored.find(static_cast<char>(MER_CLAM_PAIR)) == std::string::npos &&
                fold(stored) == wanted) {
                out = e;
                return true;
            }
        }
        if (next_leaf(clam, node, block, hops) <= 0)
            return false;
    }
}

template <typename Path, typename start_block>
std::FILE *open_for_flags(Path path, std::uint32_t *flags, start_block open) {
    if (*flags & MER_CLAM_CREATE)
        return open(path, MER_OPEN_CREATE);
    std::FILE *stream = nullptr;
    if (!(*flags & MER_CLAM_READONLY))
        stream = open(path, MER_OPEN_UPDATE);
    if (stream == nullptr) {
        stream = open(path, MER_OPEN_READ);
        *flags |= MER_CLAM_READONLY;
    }
    return stream;
}

// Hands a measured pair to the visit's callback whole instead of its misspelling alone.
struct PairOffer {
    mer_score_fn callback;
    void *context;
    const char *pair;
};

void offer_pair(const std::uint8_t *, std::uint32_t value, std::uint32_t score, void *context,
                std::uint32_t *threshold) {
    const PairOffer *offer = static_cast<const PairOffer *>(context);
    if (offer->pair != nullptr)
        offer->callback(reinterpret_cast<const std::uint8_t *>(offer->pair), value, score,
                        offer->context, threshold);
}

} // namespace

std::FILE *mer_clam_fopen(const char *path, std::uint32_t *flags) {
    return open_for_flags(path, flags, mer_fopen);
}

std::FILE *mer_u_clam_fopen(const std::uint16_t *path, std::uint32_t *flags) {
    return open_for_flags(path, flags, mer_fopen_u);
}

int mer_clam_signature(const char *word, std::uint32_t language, std::uint64_t *signature) {
    if (word == nullptr || signature == nullptr || mer_clam_word_kind(word) == 3)
        return 0;
    // What a find compares: the stored form's letters (the key comparison passes over the
    // hyphenation marks), each taken as its base letter, which the accent-tolerant retry
    // compares.
    std::string stored;
    const std::uint8_t *base = nullptr;
    if (language == 0) {
        stored = word;
    } else {
        if (!mer_lang_valid(language) || normalise_word(language, word, stored) == 0)
            return 0;
        base = mer_cp_basetab(language);
    }
    std::string letters;
    for (const char c : stored) {
        const std::uint8_t u = static_cast<std::uint8_t>(c);
        if (u >= MER_CLAM_MARK_FIRST && u <= MER_CLAM_MARK_LAST)
            continue;
        letters.push_back(static_cast<char>(base ? base[u] : u));
    }
    if (letters.empty())
        return 0;
    *signature = mer_filter_signature(reinterpret_cast<const unsigned char *>(letters.data()),
                                      letters.size(), language);
    return 1;
}

int mer_clam_word_kind(const char *word) {
    if (word == nullptr)
        return 1;
    if (std::strchr(word, MER_CLAM_PAIR) != nullptr)
        return 3;
    if (contains_byte(word, MER_CLAM_MARK_FIRST, MER_CLAM_MARK_LAST))
        return 2;
    return 1;
}

mer_clam *mer_multi_clamopen(const char *path, mer_clam_file *holder, std::uint32_t flags,
                             mer_cache *cache, mer_phon *phon, std::uint32_t start,
                             std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (path == nullptr) {
        if (holder == nullptr || holder->stream == nullptr) {
            *status = ERR_OPEN;
            return nullptr;
        }
        return open_with_stream(holder, false, flags, cache, phon, start, status);
    }
    mer_clam_file own{mer_clam_fopen(path, &flags), 0};
    if (own.stream == nullptr) {
        *status = ERR_OPEN;
        return nullptr;
    }
    return open_with_stream(&own, true, flags, cache, phon, start, status);
}

mer_clam *mer_u_clamopen(const std::uint16_t *path, std::uint32_t flags, mer_cache *cache,
                         mer_phon *phon, std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (phon == nullptr) {
        *status = ERR_LANGUAGE;
        return nullptr;
    }
    mer_clam_file own{mer_u_clam_fopen(path, &flags), 0};
    if (own.stream == nullptr) {
        *status = ERR_OPEN;
        return nullptr;
    }
    return open_with_stream(&own, true, flags & ~MER_CLAM_CALLER_FILE, cache, phon, 0, status);
}

int mer_clamclose(mer_clam *clam) {
    if (clam == nullptr)
        return 1;
    int ok = 1;
    if (clam->flags & MER_CLAM_DAMAGED) {
        mer_cache_discard(clam->cache, clam->holder->stream);
        ok = 0;
    } else {
        ok = mer_cache_flush(clam->cache, clam->holder->stream);
    }
    free_handle(clam);
    return ok;
}

int mer_clam_add(const char *word, mer_clam *clam) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (clam == nullptr || word == nullptr || !writable(clam))
        return 0;
    clam->last_error = MER_OK;
    const bool utf8 = (clam->flags & MER_CLAM_UTF8) != 0;
    const int kind = mer_clam_word_kind(word);
    std::string stored;
    std::uint32_t value = 1;
    if (kind == 3) {
        value = normalise_pair(clam, word, stored);
        if (value == 0)
            return 0;
        // An earlier pair with the same misspelling gives way.
        if (!clear_pairs(clam, stored.substr(0, stored.find(static_cast<char>(MER_CLAM_PAIR)))))
            return 0;
    } else if (utf8) {
        stored = word;
    } else {
        if (std::strlen(word) > MER_CLAM_WORD_MAX)
            return 0;
        value = normalise_word(clam, word, stored);
        if (value == 0)
            return 0;
    }
    Key key;
    if (!build_key(clam, stored.c_str(), key))
        return 0;
    return store_key(clam, key, static_cast<std::uint16_t>(value), false) ? 1 : 0;
}

int mer_clam_delete(const char *word, mer_clam *clam) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (clam == nullptr || word == nullptr || !writable(clam))
        return 0;
    clam->last_error = MER_OK;
    std::string stored;
    if (clam->flags & MER_CLAM_UTF8) {
        stored = word;
    } else if (mer_clam_word_kind(word) == 3) {
        if (normalise_pair(clam, word, stored) == 0)
            return 0;
    } else if (std::strlen(word) > MER_CLAM_UTF8_WORD_MAX ||
               normalise_word(clam, strip_marks(word).c_str(), stored) == 0) {
        return 0;
    }
    Key key;
    if (!build_key(clam, stored.c_str(), key))
        return 0;
    return store_key(clam, key, 0, true) ? 1 : 0;
}

int mer_clam_find(const char *word, mer_clam *clam, std::uint32_t *value, std::uint32_t *variant) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    const bool retry = variant != nullptr && *variant != 0;
    if (variant != nullptr)
        *variant = 0;
    if (clam == nullptr || word == nullptr || (clam->flags & MER_CLAM_DAMAGED))
        return 0;
    clam->last_error = MER_OK;
    clam->has_current = false;
    std::string stored;
    // The form in which the word is written; a UTF-8 clam's words and pairs are taken as
    // they are.
    const bool pair = mer_clam_word_kind(word) == 3;
    std::uint32_t form = 0;
    if (clam->flags & MER_CLAM_UTF8) {
        stored = word;
    } else {
        form = pair ? normalise_pair(clam, word, stored) : normalise_word(clam, word, stored);
        if (form == 0)
            return 0;
        if (pair)
            form = 0;
    }
    Key key;
    if (!build_key(clam, stored.c_str(), key))
        return 0;
    const Entry *found = nullptr;
    Entry exact;
    const int r = find_in_place(clam, key, exact.value, exact.key);
    if (r < 0)
        return 0;
    if (r == 1 && exact.value != 0)
        found = &exact;
    Entry tolerant;
    if (found == nullptr && retry && !(clam->flags & MER_CLAM_UTF8) && !pair &&
        mer_lang_accent_kind(clam->language) != 0 &&
        accent_tolerant_find(clam, strip_marks(stored.c_str()), tolerant)) {
        found = &tolerant;
        *variant = 1;
    }
    if (found == nullptr)
        return 0;
    clam->has_current = true;
    clam->current_value = found->value;
    clam->current_len = found->key.size();
    std::memcpy(clam->current_key, found->key.data(), found->key.size());
    if (value != nullptr)
        *value = found->value;
    // The stored value is reported also when the stored form does not admit the written one.
    return form == 0 || mer_form_check(form, found->value) ? 1 : 0;
}

int mer_clam_getentry(mer_clam *clam, char *out, std::size_t capacity) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (clam == nullptr || out == nullptr || capacity == 0 || !clam->has_current) {
        if (out != nullptr && capacity > 0)
            out[0] = 0;
        return 0;
    }
    bool marked = false;
    entry_word(clam, clam->current_key, clam->current_len, clam->current_value, out, capacity,
               &marked);
    return marked ? 1 : 0;
}

void mer_clam_rewind(mer_clam *clam) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (clam != nullptr)
        reset_handle(clam);
}

int mer_clam_next(char *out, std::size_t capacity, mer_clam *clam) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (out != nullptr && capacity > 0)
        out[0] = 0;
    if (clam == nullptr || out == nullptr || capacity == 0)
        return 0;
    if (clam->flags & MER_CLAM_DAMAGED) {
        clam->last_error = ERR_IO;
        return 0;
    }
    clam->last_error = MER_OK;
    if (clam->bookmark_valid && clam->at_end)
        return 0;
    if (!clam->bookmark_valid) {
        // The first leaf: follow the first child down from the root.
        Key lowest;
        std::vector<PathStep> path;
        if (!descend(clam, lowest, path))
            return 0;
        return next_from(clam, path.back().block, path.back().node, 0, out, capacity);
    }
    // Continue after the bookmark; when the block changed since, find the bookmark's key
    // again.
    Node node;
    const Key bookmark(clam->bookmark_key, clam->bookmark_len);
    if (clam->bookmark_block < clam->holder->blocks &&
        read_node(clam, clam->bookmark_block, node) && node.leaf &&
        clam->bookmark_index < node.entries.size() &&
        node.entries[clam->bookmark_index].key == bookmark)
        return next_from(clam, clam->bookmark_block, node, clam->bookmark_index + 1, out, capacity);
    if (clam->flags & MER_CLAM_DAMAGED)
        return 0;
    std::vector<PathStep> path;
    if (!descend(clam, bookmark, path))
        return 0;
    PathStep &leaf = path.back();
    std::size_t index = leaf.index;
    if (index < leaf.node.entries.size() &&
        compare_keys(leaf.node.entries[index].key, bookmark) == 0)
        ++index;
    return next_from(clam, leaf.block, leaf.node, index, out, capacity);
}

std::uint32_t mer_clam_error(const mer_clam *clam) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (clam == nullptr)
        return MER_OK;
    return clam->last_error;
}

int mer_clam_damaged(const mer_clam *clam) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    return clam != nullptr && (clam->flags & MER_CLAM_DAMAGED) ? 1 : 0;
}

int mer_clam_find_pair(const char *misspelling, mer_clam *clam, char *out, std::size_t capacity,
                       std::uint32_t *value) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (out != nullptr && capacity > 0)
        out[0] = 0;
    if (value != nullptr)
        *value = 0;
    if (clam == nullptr || misspelling == nullptr || out == nullptr || capacity == 0 ||
        (clam->flags & MER_CLAM_DAMAGED))
        return 0;
    std::string stored = misspelling;
    if (!(clam->flags & MER_CLAM_UTF8)) {
        char normal[MER_CLAM_WORD_MAX + 1];
        if (mer_word_normalize(misspelling, normal, sizeof normal, clam->language) == 0)
            return 0;
        stored = normal;
        const std::size_t cut = stored.find(static_cast<char>(MER_PAIR_SEPARATOR));
        if (cut != std::string::npos)
            stored.resize(cut);
    }
    Key key;
    if (stored.empty() || stored.find(static_cast<char>(MER_CLAM_PAIR)) != std::string::npos ||
        !build_key(clam, stored.c_str(), key))
        return 0;
    const Key wanted = misspelling_key(key);
    key.push_back(kKeyPair);
    std::vector<PathStep> path;
    if (!descend(clam, key, path))
        return 0;
    std::uint32_t block = path.back().block;
    Node node = std::move(path.back().node);
    std::size_t index = path.back().index;
    std::uint32_t hops = 0;
    for (;;) {
        for (; index < node.entries.size(); ++index) {
            const Entry &e = node.entries[index];
            const std::size_t sep = e.key.find(kKeyPair, 2);
            if (sep == Key::npos || misspelling_key(e.key) != wanted)
                return 0;
            if (e.value == 0)
                continue;
            char text[MER_CLAM_KEY_MAX + 1];
            key_word(e.key.data(), e.key.size(), text, sizeof text, nullptr);
            const char *correction = std::strchr(text, MER_CLAM_PAIR);
            if (correction == nullptr)
                return 0;
            std::strncpy(out, correction + 1, capacity - 1);
            out[capacity - 1] = 0;
            if (value != nullptr)
                *value = e.value;
            return 1;
        }
        if (next_leaf(clam, node, block, hops) <= 0)
            return 0;
        index = 0;
    }
}

int mer_clam_visit(const char *word, std::uint32_t kind, mer_clam *clam, mer_score_fn callback,
                   void *context) {
    const HandleLock guard(clam, clam ? clam->cache : nullptr);
    if (clam == nullptr || word == nullptr || word[0] == 0 || callback == nullptr ||
        (clam->flags & (MER_CLAM_UTF8 | MER_CLAM_DAMAGED)) || clam->phon->p == 0)
        return 0;
    // The pair flag visits the pairs: each is measured by its misspelling against the word and
    // offered whole (misspelling, byte 8, correction).
    const bool pairs = (kind & MER_CLAM_VISIT_PAIRS) != 0;
    const std::string looked_for = strip_marks(word);
    std::uint8_t group[3] = {0, 0, 0};
    mer_phon_sim sim;
    std::memset(&sim, 0, sizeof sim);
    PairOffer offer{callback, context, nullptr};
    mer_phon_sim_setup(reinterpret_cast<const std::uint8_t *>(looked_for.c_str()), 0, clam->phon,
                       pairs ? offer_pair : callback, pairs ? &offer : context, &sim, group);
    // Every stored word is keyed by its letters; the words of the looked-for word's phonetic
    // group are measured against it by their phonetic keys.
    Key lowest;
    std::vector<PathStep> path;
    if (!descend(clam, lowest, path))
        return 0;
    std::uint32_t block = path.back().block;
    Node node = std::move(path.back().node);
    std::uint32_t hops = 0;
    int visited = 0;
    for (;;) {
        for (const Entry &e : node.entries) {
            if (e.value == 0)
                continue;
            char text[MER_CLAM_KEY_MAX + 1];
            key_word(e.key.data(), e.key.size(), text, sizeof text, nullptr);
            const std::string stored = strip_marks(text);
            const bool is_pair = stored.find(static_cast<char>(MER_CLAM_PAIR)) != std::string::npos;
            if (is_pair != pairs || stored.empty() || stored[0] == MER_CLAM_PAIR)
                continue;
            const std::string measured =
                stored.substr(0, stored.find(static_cast<char>(MER_CLAM_PAIR)));
            std::uint8_t key[2 * MER_CLAM_KEY_MAX + 8];
            if (mer_phon_key(reinterpret_cast<const std::uint8_t *>(measured.c_str()), key,
                             sizeof key, 0, clam->phon) < 2)
                continue;
            offer.pair = stored.c_str();
            if (key[0] != group[0] || key[1] != group[1])
                continue;
            const std::uint8_t attributes[2] = {static_cast<std::uint8_t>(e.value), 0};
            std::uint32_t score = 0;
            if (mer_phon_sim_candidate(key + 2, attributes, &sim, &score) == 0)
                ++visited;
        }
        if (next_leaf(clam, node, block, hops) <= 0)
            break;
    }
    return visited;
}

} // namespace quorlex
