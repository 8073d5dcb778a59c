// The code of the meanings' texts (docs/formats.md, "Coded texts"): a canonical prefix code
// over the text bytes 1 to 128, an end symbol 0 and up to 126 frequent words (symbols 129
// on), chosen from the texts it is built for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace mkths {

using Bytes = std::vector<std::uint8_t>;

class TextCode {
public:
    // Builds the code for these texts (8-bit, in the thesaurus's code page).
    explicit TextCode(const std::vector<Bytes> &texts);

    // The tables: one count byte per code length 1 to lengths(), the symbols in code order, the
    // word list (each word ended by byte 10).
    const Bytes &counts() const { return counts_; }
    const Bytes &symbols() const { return symbols_; }
    Bytes word_list() const;
    std::size_t word_count() const { return words_.size(); }

    // The coded form of a text (at most 255 bytes). Bytes the code cannot hold (0 and 129 and
    // above) are left out and counted in *dropped; a text whose code would pass 255 bytes loses
    // its end and *cut is set.
    Bytes encode(const Bytes &text, std::size_t *dropped, bool *cut) const;

private:
    std::vector<int> symbols_of(const Bytes &text) const;

    std::vector<Bytes> words_;
    std::map<Bytes, int> index_; // word -> its symbol
    Bytes counts_, symbols_;
    std::vector<std::uint32_t> code_;  // per symbol value
    std::vector<std::uint8_t> length_; // per symbol value, 0 when the symbol has no code
};

} // namespace mkths
