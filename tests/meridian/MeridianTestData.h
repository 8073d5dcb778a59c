// Small Meridian dictionaries built by our own tools into a test's temporary folder, and the
// conversions the provider tests share.
#pragma once

#include "LM_UniString.h"
#include "TextConversion.h"
#include "core/FileSystem.h"
#include "core/TempFiles.h"
#include "engine/wordlists/unidict.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quorlex::test {

inline std::string Quoted(const std::string &text) { return "'" + text + "'"; }

inline std::string SourceFile(const std::string &relative) {
    return std::string(QUORLEX_SOURCE_DIR) + "/" + relative;
}

// Debian's US English hyphenation patterns (hyphen-en-us).
inline std::string EnglishPatterns() { return "/usr/share/hyphen/hyph_en_US.dic"; }

// English phonetic data from the demo's rule file.
inline bool BuildEnglishPhonetic(const std::string &out) {
    return RunTool("mkphon", Quoted(SourceFile("tools/mkphon/english.rules")) + " " + Quoted(out));
}

// A main lexicon of the words (one a line) sorted by the phonetic data.
inline bool BuildLexicon(const std::vector<std::string> &words, const std::string &phonetic,
                         const std::string &out) {
    const std::string list = out + ".words";
    WriteLines(list, words);
    const bool built =
        RunTool("mklex", "--phon " + Quoted(phonetic) + " " + Quoted(list) + " " + Quoted(out));
    std::remove(list.c_str());
    return built;
}

inline bool BuildCoreLexicon(const std::vector<std::string> &words, const std::string &out,
                             const std::string &language = "English") {
    const std::string list = out + ".words";
    WriteLines(list, words);
    const bool built =
        RunTool("mkclx", "--language " + language + " " + Quoted(list) + " " + Quoted(out));
    std::remove(list.c_str());
    return built;
}

// A TRI lexicon and its FCA companion.
inline bool BuildTri(const std::vector<std::string> &words, const std::string &hsp,
                     const std::string &fca) {
    const std::string list = hsp + ".words";
    WriteLines(list, words);
    const bool built = RunTool("mktri", "--language eng --output " + Quoted(hsp) + " --fca " +
                                            Quoted(fca) + " " + Quoted(list));
    std::remove(list.c_str());
    return built;
}

inline bool BuildEnglishHyphenation(const std::string &out) {
    return RunTool("mkhyp", "--lang eng " + Quoted(EnglishPatterns()) + " " + Quoted(out));
}

inline void WriteText(const std::string &path, const std::string &text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

inline std::string ReadText(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string Utf8(const LM_UniString &text) { return UniCharsToUTF8String(text.c_str()); }

// A UTF-16 string from units (zero units inside are kept).
inline LM_UniString Units(const std::u16string &text) {
    return LM_UniString(reinterpret_cast<const unsigned short *>(text.data()), text.size());
}

// The entries of one clam of a unidict (0: the UTF-8 clam), as UTF-16; the clam stays
// selected.
inline std::vector<std::u16string> UnidictEntries(mer_unidict *unidict, std::uint32_t language) {
    std::vector<std::u16string> words;
    if (!mer_unidict_select(unidict, language))
        return words;
    std::uint16_t out[MER_UNIDICT_NEXT_UNITS];
    mer_unidict_rewind(unidict);
    while (mer_unidict_next(unidict, out, MER_UNIDICT_NEXT_UNITS)) {
        std::u16string word;
        for (const std::uint16_t *p = out; *p; ++p)
            word.push_back(char16_t(*p));
        words.push_back(word);
    }
    return words;
}

// Removes the process's temporary folder, where the engine-side copies keep their files,
// when the test program ends.
class TempFolderCleanup : public ::testing::Environment {
public:
    void TearDown() override { RemoveItem(FileURL(TempFolderPathIn("/tmp/"))); }
};
inline const bool kTempFolderCleanupRegistered =
    (::testing::AddGlobalTestEnvironment(new TempFolderCleanup), true);

} // namespace quorlex::test
