#include "mkths/text_code.h"

#include <algorithm>
#include <map>
#include <queue>
#include <string>

#include "engine/thesaurus/bit_writer.h"

namespace mkths {

namespace {

constexpr int kEnd = 0;
constexpr int kFirstWord = 129;
constexpr std::size_t kMaxWords = 126; // with the end and 128 bytes, at most 255 symbols
constexpr unsigned kMaxLength = 24;
constexpr std::size_t kMaxCoded = 255;

bool codable(std::uint8_t c) { return c >= 1 && c <= 128; }

// Huffman code lengths of the symbols with a nonzero frequency, at most kMaxLength long.
std::vector<std::uint8_t> code_lengths(std::vector<std::uint64_t> freq) {
    const std::size_t n = freq.size();
    std::vector<std::uint8_t> len(n, 0);
    for (;;) {
        using Node = std::pair<std::uint64_t, int>;
        std::priority_queue<Node, std::vector<Node>, std::greater<Node>> q;
        std::vector<int> parent;
        for (std::size_t s = 0; s < n; ++s)
            if (freq[s]) {
                q.push({freq[s], static_cast<int>(parent.size())});
                parent.push_back(-1);
            }
        std::vector<std::size_t> leaf_symbol;
        for (std::size_t s = 0; s < n; ++s)
            if (freq[s])
                leaf_symbol.push_back(s);
        const std::size_t leaves = leaf_symbol.size();
        if (leaves == 1) {
            len[leaf_symbol[0]] = 1;
            return len;
        }
        while (q.size() > 1) {
            const Node a = q.top();
            q.pop();
            const Node b = q.top();
            q.pop();
            const int id = static_cast<int>(parent.size());
            parent.push_back(-1);
            parent[a.second] = id;
            parent[b.second] = id;
            q.push({a.first + b.first, id});
        }
        unsigned longest = 0;
        for (std::size_t i = 0; i < leaves; ++i) {
            unsigned depth = 0;
            for (int p = parent[i]; p >= 0; p = parent[p])
                ++depth;
            len[leaf_symbol[i]] = static_cast<std::uint8_t>(depth);
            longest = std::max(longest, depth);
        }
        if (longest <= kMaxLength)
            return len;
        // Too long: flatten the frequencies and build again.
        for (auto &f : freq)
            if (f)
                f = f / 2 + 1;
    }
}

} // namespace

TextCode::TextCode(const std::vector<Bytes> &texts) {
    // Words worth a symbol: frequent words of two bytes or more, most saved bytes first.
    std::map<Bytes, std::size_t> seen;
    for (const Bytes &t : texts) {
        std::size_t start = 0;
        for (std::size_t i = 0; i <= t.size(); ++i)
            if (i == t.size() || t[i] == ' ') {
                if (i - start >= 2 && i - start <= 63 &&
                    std::all_of(t.begin() + start, t.begin() + i, codable))
                    ++seen[Bytes(t.begin() + start, t.begin() + i)];
                start = i + 1;
            }
    }
    std::vector<std::pair<std::size_t, Bytes>> ranked;
    for (const auto &[w, n] : seen)
        if (n >= 2)
            ranked.push_back({n * (w.size() - 1), w});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.first > b.first; });
    for (std::size_t i = 0; i < ranked.size() && words_.size() < kMaxWords; ++i) {
        index_[ranked[i].second] = kFirstWord + static_cast<int>(words_.size());
        words_.push_back(ranked[i].second);
    }

    // Symbol frequencies over the texts as they will be coded.
    std::vector<std::uint64_t> freq(256, 0);
    for (const Bytes &t : texts) {
        for (int s : symbols_of(t))
            ++freq[s];
        ++freq[kEnd];
    }
    freq[kEnd] = std::max<std::uint64_t>(freq[kEnd], 1);
    length_ = code_lengths(freq);
    // The canonical code: symbols ordered by length, then by value.
    std::vector<int> order;
    for (int s = 0; s < 256; ++s)
        if (length_[s])
            order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return length_[a] < length_[b]; });
    const unsigned longest = length_[order.back()];
    counts_.assign(longest, 0);
    for (int s : order)
        ++counts_[length_[s] - 1];
    code_.assign(256, 0);
    std::uint32_t code = 0;
    unsigned at = 1;
    for (int s : order) {
        while (at < length_[s]) {
            code <<= 1;
            ++at;
        }
        code_[s] = code++;
        symbols_.push_back(static_cast<std::uint8_t>(s));
    }
}

Bytes TextCode::word_list() const {
    Bytes out;
    for (const Bytes &w : words_) {
        out.insert(out.end(), w.begin(), w.end());
        out.push_back(10);
    }
    return out;
}

// The symbols of a text, as the decoder rebuilds it. A word symbol stands for a listed word
// followed by a blank or the end: the decoder writes the word and a blank after it, and a blank
// before it when what it has written so far does not end in one (the blank of the text is then
// not coded). What the decoder has written always equals the text up to i.
std::vector<int> TextCode::symbols_of(const Bytes &text) const {
    std::vector<int> out;
    std::size_t i = 0;
    const std::size_t n = text.size();
    // The listed word at text[from...), when it is followed by a blank or the end.
    auto word_at = [&](std::size_t from, std::size_t *end) -> int {
        std::size_t e = from;
        while (e < n && text[e] != ' ')
            ++e;
        const auto it = index_.find(Bytes(text.begin() + from, text.begin() + e));
        *end = e;
        return it == index_.end() ? -1 : it->second;
    };
    while (i < n) {
        const bool after_blank = i == 0 || text[i - 1] == ' ';
        std::size_t end = 0;
        int w = -1;
        if (after_blank && text[i] != ' ')
            w = word_at(i, &end); // no blank is written before it
        else if (!after_blank && text[i] == ' ' && i + 1 < n && text[i + 1] != ' ')
            w = word_at(i + 1, &end); // the decoder writes this blank itself
        if (w >= 0) {
            out.push_back(w);
            i = end < n ? end + 1 : end; // the blank after the word is the decoder's
            continue;
        }
        out.push_back(text[i]);
        ++i;
    }
    return out;
}

Bytes TextCode::encode(const Bytes &text, std::size_t *dropped, bool *cut) const {
    *cut = false;
    Bytes clean;
    for (std::uint8_t c : text) {
        if (codable(c))
            clean.push_back(c);
        else
            ++*dropped;
    }
    // Blanks at the ends are not kept by the decoder.
    while (!clean.empty() && clean.back() == ' ')
        clean.pop_back();
    std::vector<int> symbols = symbols_of(clean);
    for (;;) {
        quorlex::mer_bit_writer w;
        for (int s : symbols)
            w.put(code_[s], length_[s]);
        w.put(code_[kEnd], length_[kEnd]);
        if (w.byte_size() <= kMaxCoded)
            return w.bytes;
        *cut = true;
        symbols.pop_back();
    }
}

} // namespace mkths
