#pragma once
// Text helpers of the tokenizer tests: UTF-8 literals to UTF-16 units and back, and a
// tokenizer handle that is released when it goes away.

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <unicode/unistr.h>

#include "ITokenizer.h"

namespace quorlex::test {

inline std::vector<UniChar> Utf16(const std::string &utf8) {
    const icu::UnicodeString text = icu::UnicodeString::fromUTF8(utf8);
    const char16_t *units = text.getBuffer();
    return std::vector<UniChar>(units, units + text.length());
}

inline std::string Utf8(const LM_UniString &text) {
    const icu::UnicodeString units(reinterpret_cast<const char16_t *>(text.c_str()),
                                   int32_t(text.length()));
    std::string out;
    units.toUTF8String(out);
    return out;
}

struct TokenizerRelease {
    void operator()(ITokenizer *tokenizer) const { tokenizer->Release(); }
};
using TokenizerPtr = std::unique_ptr<ITokenizer, TokenizerRelease>;

inline TokenizerPtr MakeTokenizer(const std::string &locale) {
    return TokenizerPtr(ITokenizer::createInstance(locale));
}

// Every token NextToken reports from the current position on, as UTF-8.
inline std::vector<std::string> ForwardTokens(ITokenizer &tokenizer) {
    std::vector<std::string> tokens;
    TokenRange range;
    while (tokenizer.NextToken(range))
        tokens.push_back(Utf8(tokenizer.GetTokenText(range)));
    return tokens;
}

// A text of 0 to most pieces drawn from pieces.
inline std::vector<UniChar>
GenerateText(std::mt19937 &random, const std::vector<std::vector<UniChar>> &pieces, int most) {
    std::uniform_int_distribution<int> count(0, most);
    std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
    std::vector<UniChar> text;
    for (int n = count(random); n > 0; --n) {
        const std::vector<UniChar> &p = pieces[piece(random)];
        text.insert(text.end(), p.begin(), p.end());
    }
    return text;
}

// The units of a text as numbers, for a trace.
inline std::string Describe(const std::vector<UniChar> &text) {
    std::string out;
    for (UniChar unit : text)
        out += std::to_string(unit) + " ";
    return out;
}

} // namespace quorlex::test
