// Searches of reversed, sorted ending tables from a word's last byte.
#include "engine/rules/suffix.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/text/chartables.h"

namespace quorlex {

namespace {

enum class Match { Yes, No, Stop };

// Compares the reversed ending r with word (of length n) read from its end. Stop when the
// word's byte is below the ending's byte where they differ: every later entry of a sorted
// table sorts above this one there, so none can match.
Match compare_end(const char *word, std::size_t n, const char *r) {
    std::size_t i = 0;
    for (;; ++i) {
        const auto e = static_cast<unsigned char>(r[i]);
        if (!e)
            return Match::Yes;
        if (i == n)
            return Match::No; // the whole word compared, the ending goes on
        const auto w = static_cast<unsigned char>(word[n - 1 - i]);
        if (w != e)
            return w < e ? Match::Stop : Match::No;
    }
}

// The index of the entry whose reversed text ends the word: the first, or with longest the
// last one met before the search stops; MER_SUFFIX_NONE when none. text(i) is the reversed
// text of entry i, null after the last entry.
template <typename Text> std::uint32_t find_ending(const char *word, Text text, int longest) {
    const std::size_t n = std::strlen(word);
    std::uint32_t found = MER_SUFFIX_NONE;
    for (std::uint32_t i = 0; const char *r = text(i); ++i) {
        const Match m = compare_end(word, n, r);
        if (m == Match::Yes) {
            found = i;
            if (!longest)
                break;
        } else if (m == Match::Stop) {
            break;
        }
    }
    return found;
}

} // namespace

const char *mer_suffix_find(const char *word, const void *table, std::uint32_t count,
                            std::uint32_t width, std::uint32_t offset, int longest) {
    if (!word || !table || offset >= width)
        return nullptr;
    const char *base = static_cast<const char *>(table);
    auto entry = [&](std::uint32_t i) { return base + static_cast<std::size_t>(i) * width; };
    const std::uint32_t found = find_ending(
        word, [&](std::uint32_t i) { return i < count ? entry(i) + offset : nullptr; }, longest);
    return found == MER_SUFFIX_NONE ? nullptr : entry(found);
}

std::uint32_t mer_suffix_find_list(const char *word, const char *const *list, std::uint32_t offset,
                                   int longest) {
    if (!word || !list)
        return MER_SUFFIX_NONE;
    return find_ending(
        word, [&](std::uint32_t i) { return list[i] ? list[i] + offset : nullptr; }, longest);
}

void mer_suffix_table_prepare(void *table, std::uint32_t count, std::uint32_t width,
                              std::uint32_t language, int reverse) {
    if (!table || !count || !width)
        return;
    char *base = static_cast<char *>(table);
    std::vector<char> text(width + 1);
    for (std::uint32_t i = 0; i < count; ++i) {
        char *entry = base + static_cast<std::size_t>(i) * width;
        std::memcpy(text.data(), entry, width);
        text[width] = 0; // an entry that fills its slot still ends
        mer_mnemonic_compose(text.data(), text.data(), language, nullptr);
        std::size_t len = std::strlen(text.data());
        if (len >= width)
            len = width - 1;
        if (reverse)
            std::reverse(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(len));
        std::memset(entry, 0, width);
        std::memcpy(entry, text.data(), len);
    }
    // Sort the slots by their bytes (unsigned), keeping each slot whole.
    std::vector<std::vector<char>> slots(count);
    for (std::uint32_t i = 0; i < count; ++i)
        slots[i].assign(base + static_cast<std::size_t>(i) * width,
                        base + static_cast<std::size_t>(i + 1) * width);
    std::stable_sort(
        slots.begin(), slots.end(), [](const std::vector<char> &a, const std::vector<char> &b) {
            return std::lexicographical_compare(
                a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
                    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
                });
        });
    for (std::uint32_t i = 0; i < count; ++i)
        std::memcpy(base + static_cast<std::size_t>(i) * width, slots[i].data(), width);
}

} // namespace quorlex
