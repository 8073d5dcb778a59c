// The English letter table against the installed Debian word list: every word of the list is
// made of word characters of English, converts without improper characters and keeps its
// spelling through normalisation and restoration.

#include <gtest/gtest.h>

#include <unicode/unistr.h>

#include <cstring>
#include <fstream>
#include <string>

#include "TextTestSupport.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"
#include "engine/text/wordform.h"
#include "engine/text/written_form.h"

using namespace quorlex;

namespace {

constexpr const char *kWordList = "/usr/share/dict/american-english";

TEST(EnglishWordList, EveryWordIsMadeOfEnglishLetters) {
    std::ifstream in(kWordList);
    if (!in)
        GTEST_SKIP() << kWordList << " is not installed (Debian package wamerican)";
    const uint8_t *chars = mer_lang_chartab(MER_ENGLISH);
    std::string line;
    size_t words = 0;
    while (std::getline(in, line)) {
        if (line.empty())
            continue;
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(line);
        std::u16string word(reinterpret_cast<const char16_t *>(u.getBuffer()), u.length());
        SCOPED_TRACE(line);
        char native[MER_CONV_MAX];
        ASSERT_EQ(mer_u_to_cp(native, reinterpret_cast<const uint16_t *>(word.c_str()), 1), 0u);
        for (const char *p = native; *p; ++p)
            ASSERT_TRUE(chars[static_cast<uint8_t>(*p)] & MER_LC_WORD);
        if (std::strlen(native) > 63)
            continue;
        char normal[128], written[128];
        uint32_t flags = mer_word_normalize(native, normal, sizeof normal, MER_ENGLISH);
        ASSERT_NE(flags, 0u);
        if (flags & MER_FORM_ASIS) {
            // Kept as written: the second part of the normal form is the word itself.
            const char *sep = std::strchr(normal, MER_PAIR_SEPARATOR);
            ASSERT_NE(sep, nullptr);
            mer_written_form(sep + 1, flags, written, sizeof written, MER_ENGLISH);
        } else {
            mer_written_form(normal, flags, written, sizeof written, MER_ENGLISH);
        }
        ASSERT_STREQ(written, native);
        ++words;
    }
    EXPECT_GT(words, 50000u);
}

} // namespace
