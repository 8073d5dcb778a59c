#pragma once
// Shared by the tests of the real framework: UTF-8 forms of texts, and Hunspell over Debian's
// dictionaries called directly, which decides what the framework must answer.

#include <hunspell.hxx>
#include <unicode/unistr.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quorlex::test {

inline std::string Utf8(const std::u16string &text) {
    std::string out;
    icu::UnicodeString(false, text.data(), int32_t(text.size())).toUTF8String(out);
    return out;
}

inline std::u16string Utf16(const std::string &text) {
    const icu::UnicodeString decoded = icu::UnicodeString::fromUTF8(text);
    return std::u16string(decoded.getBuffer(), std::size_t(decoded.length()));
}

// Hunspell on the installed dictionary of a name ("en_US"), opened once.
inline Hunspell &Debian(const std::string &name) {
    static std::map<std::string, std::unique_ptr<Hunspell>> opened;
    std::unique_ptr<Hunspell> &checker = opened[name];
    if (!checker) {
        const std::string base = std::string(QUORLEX_ORTHOVANE_DICTIONARIES) + "/" + name;
        checker.reset(new Hunspell((base + ".aff").c_str(), (base + ".dic").c_str()));
    }
    return *checker;
}

// Hunspell's suggestions, each once, in its order.
inline std::vector<std::u16string> DebianSuggestions(const std::string &name,
                                                     const std::u16string &word) {
    std::vector<std::u16string> out;
    for (const std::string &guess : Debian(name).suggest(Utf8(word))) {
        const std::u16string text = Utf16(guess);
        bool seen = false;
        for (const std::u16string &kept : out)
            seen = seen || kept == text;
        if (!seen && !text.empty())
            out.push_back(text);
    }
    return out;
}

} // namespace quorlex::test
