// The display-name files: encodings, line ends, entries and their errors, the table's
// fallbacks and user-interface locale changes, and the files mkdisplaynames writes.

#include "core/DisplayNameTable.h"
#include "LanguageLocaleTable.h"
#include "TextConversion.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

using Bytes = std::vector<unsigned char>;
using NameMap = DisplayNameTable::NameMap;

// A language key is this prefix with the locale name behind it, so de_DE is looked up as
// "$$$/Vemo/DisplayLanguageName/de_DE". Lookups with kind 0 read these keys.
const std::string kLang = "$$$/Vemo/DisplayLanguageName/";
// Lookups with kind 1 read these keys. The same code under the other prefix is a different entry,
// which is why de_DE with kind 1 finds no name below.
const std::string kProv = "$$$/Vemo/DisplayProviderName/";

enum Order { LE, BE };

// The UTF-16 bytes of an ASCII or UTF-8 text, optionally behind a byte-order mark.
Bytes Utf16(const std::string &utf8, Order order, bool mark) {
    // Decoding comes first, so the two bytes \xC3\xA7 become the single unit 0x00E7 and not two
    // units.
    std::wstring units = CStringToWString(utf8.c_str(), 1);
    // The mark goes in as an ordinary unit before the bytes are split, so the loop below turns it
    // into FF FE for LE and FE FF for BE without a case of its own.
    if (mark)
        units.insert(units.begin(), 0xFEFF);
    Bytes out;
    // Two bytes are written per wchar_t, from its low 16 bits. Texts passed in must therefore stay
    // within U+FFFF, as the ones in these tests do.
    for (wchar_t unit : units) {
        const unsigned char lo = unit & 0xFF, hi = (unit >> 8) & 0xFF;
        if (order == LE) {
            out.push_back(lo);
            out.push_back(hi);
        } else {
            out.push_back(hi);
            out.push_back(lo);
        }
    }
    return out;
}

std::string Utf8(const DisplayNameTable::Name &name) {
    // The converter gets a bare pointer, so the units are copied to a buffer that can take a
    // terminating 0.
    std::vector<unsigned short> units(name.begin(), name.end());
    units.push_back(0);
    return UniCharsToUTF8String(units.data());
}

// The map is lost when ParseNames throws. Tests that need the entries read before an error call
// ParseNames with a map of their own.
NameMap Parse(const Bytes &bytes) {
    NameMap names;
    DisplayNameTable::ParseNames(bytes.data(), bytes.size(), names);
    return names;
}

void WriteFile(const std::string &path, const Bytes &bytes) {
    // Binary mode keeps the bytes exact: text mode may rewrite line ends on some platforms, which
    // would break up the two-byte units. An existing file is replaced.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

TEST(DisplayNameFile, ReadsUtf16InBothByteOrdersWithEveryLineEnd) {
    struct Case {
        const char *what;
        Bytes bytes;
        std::map<std::string, std::string> expected;
    };
    // The quotation marks enclose key and value together. The line end is left off so that the
    // cases can add their own.
    const std::string line = "\"" + kLang + "de_DE=Deutsch\"";
    Bytes trailingByte = Utf16(line + "\r\n", LE, true);
    trailingByte.push_back(0x41); // half a unit at the end is ignored
    // Without a mark the byte order has to come from the text: the opening quotation mark is 22 00
    // in little-endian and 00 22 in big-endian. The literals with "Fran" are split before "ais"
    // because the 'a' would otherwise be taken as a further digit of the escape \xA7.
    const std::vector<Case> cases = {
        {"little-endian, mark, CR LF",
         Utf16(line + "\r\n", LE, true),
         {{kLang + "de_DE", "Deutsch"}}},
        {"little-endian, no mark", Utf16(line + "\r\n", LE, false), {{kLang + "de_DE", "Deutsch"}}},
        {"big-endian, mark", Utf16(line + "\r\n", BE, true), {{kLang + "de_DE", "Deutsch"}}},
        {"big-endian, no mark", Utf16(line + "\r\n", BE, false), {{kLang + "de_DE", "Deutsch"}}},
        {"LF CR is one line end, CR and LF alone are one each",
         Utf16("\"a=1234\"\n\r\"b=5678\"\r\"c=98\"\n", LE, true),
         {{"a", "1234"}, {"b", "5678"}, {"c", "98"}}},
        {"the last line without a line end is not read",
         Utf16(line + "\r\n\"x=yyyy\"", LE, true),
         {{kLang + "de_DE", "Deutsch"}}},
        {"a single byte left at the end", trailingByte, {{kLang + "de_DE", "Deutsch"}}},
        {"a value may hold '=' and be empty; a key never holds '='",
         Utf16("\"k=a=b\"\r\n\"empty=\"\r\n", LE, true),
         {{"k", "a=b"}, {"empty", ""}}},
        {"the first value of a key stays",
         Utf16("\"k=first\"\n\"k=second\"\n", BE, false),
         {{"k", "first"}}},
        {"values keep non-ASCII units",
         Utf16("\"k=Fran\xC3\xA7"
               "ais \xE6\x97\xA5\"\n",
               LE, true),
         {{"k", "Fran\xC3\xA7"
                "ais \xE6\x97\xA5"}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> got;
        // The map returned by Parse lives until the loop ends. Its names are turned into UTF-8 so
        // that one comparison covers the whole map, and an entry too many fails as well as a
        // missing one.
        for (const auto &entry : Parse(c.bytes))
            got[entry.first] = Utf8(entry.second);
        EXPECT_EQ(got, c.expected);
    }
}

TEST(DisplayNameFile, RejectsOtherEncodingsAndBrokenLines) {
    struct Case {
        const char *what;
        Bytes bytes;
        const char *error;
        std::size_t entriesBefore; // entries read before the bad line
    };
    // This line is valid and carries the mark, so an error in a case built on it comes from the
    // text behind it, with one entry already read.
    const Bytes good = Utf16("\"k=value\"\r\n", LE, true);
    auto after = [&good](const std::string &rest) {
        Bytes bytes = good;
        // The tail has no mark of its own, since a second one in mid-file would be read as part of
        // a line.
        Bytes tail = Utf16(rest, LE, false);
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        return bytes;
    };
    // Encoding errors leave 0 entries because they are found before a line is read. The UTF-32
    // mark FF FE 00 00 begins with the UTF-16 mark FF FE, so two bytes are not enough to tell them
    // apart. In the CR CR case the first CR ends the valid line and the second ends an empty one,
    // hence one entry.
    const std::vector<Case> cases = {
        {"UTF-8 with a mark", {0xEF, 0xBB, 0xBF, '"', 'k', '='}, "Unsupported encoding", 0},
        {"UTF-8 without a mark", {'"', 'k', '=', 'v', '"', '\n'}, "Unsupported encoding", 0},
        {"UTF-32 little-endian mark",
         {0xFF, 0xFE, 0x00, 0x00, '"', 0, 0, 0},
         "Unsupported encoding",
         0},
        {"UTF-32 big-endian mark", {0x00, 0x00, 0xFE, 0xFF}, "Unsupported encoding", 0},
        {"UTF-32 big-endian text", {0x00, 0x00, 0x00, '"'}, "Unsupported encoding", 0},
        {"UTF-32 little-endian text", {'"', 0x00, 0x00, 0x00}, "Unsupported encoding", 0},
        {"an empty file", {}, "Unsupported encoding", 0},
        {"a mark and nothing else reads as UTF-32", {0xFF, 0xFE}, "Unsupported encoding", 0},
        {"a line of three units", after("\"=\"\r\n"), "Syntax error", 1},
        {"an empty line", after("\r\n"), "Syntax error", 1},
        {"CR CR makes an empty line", Utf16("\"k=value\"\r\r", LE, false), "Syntax error", 1},
        {"no opening quotation mark", after("k=value\"\n"), "Double-quotation mark expected", 1},
        {"no closing quotation mark", after("\"k=value\n"), "Double-quotation mark expected", 1},
        {"no equals sign", after("\"kvalue\"\n"), "Missing equal sign", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        NameMap names;
        try {
            DisplayNameTable::ParseNames(c.bytes.data(), c.bytes.size(), names);
            // This records the failure without leaving the test, so the entry count is still
            // checked and the remaining cases run.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.error);
        }
        // ParseNames fills the caller's map as it goes, and the entries from lines before the bad
        // one are still there after the throw.
        EXPECT_EQ(names.size(), c.entriesBefore);
    }
}

class DisplayNameTableTest : public ::testing::Test {
protected:
    // An empty locale writes the file that belongs to no locale. Each line in the text needs its
    // own line end, because an unfinished last line is not read.
    void Write(const std::string &locale, const std::string &lines) {
        WriteFile(dir.file(DisplayNameTable::FileName(locale)), Utf16(lines, LE, true));
    }
    // A null ui keeps the interface locale that the table has loaded. Kind 0 asks for a language
    // name and kind 1 for a provider name.
    std::string Lookup(DisplayNameTable &table, const char *code, const char *ui,
                       unsigned kind = 0) {
        return Utf8(table.Lookup(code, ui, kind));
    }
    // GoogleTest makes a new fixture object for each test, so the files of one test are not seen
    // by the next.
    TempDir dir;
};

TEST_F(DisplayNameTableTest, LooksUpTheInterfaceLocaleThenTheFallbacksThenTheCode) {
    Write("en_US", "\"" + kLang + "de_DE=German\"\r\n\"" + kLang + "fr_FR=French\"\r\n\"" + kLang +
                       "it_IT=Italian\"\r\n\"" + kProv +
                       "userdictionaryonly=User Dictionary Only\"\r\n");
    Write("", "\"" + kLang + "es_ES=Spanish (no locale)\"\r\n");
    Write("de_DE", "\"" + kLang + "de_DE=Deutsch\"\r\n\"" + kLang + "it_IT=\"\r\n\"" + kProv +
                       "userdictionaryonly=Nur Benutzerwörterbücher\"\r\n");
    // The constructor reads the fallback files, so they have to be written before this line. The
    // interface file is read later, by Lookup.
    DisplayNameTable table(FileURL(dir.path()), "en_US", "");

    struct Case {
        const char *code;
        const char *ui;
        unsigned kind;
        const char *expected;
    };
    // The order of the cases matters because they share one table. The null locale gives "Deutsch"
    // while de_DE is loaded, but "German" once xx_XX has replaced it.
    const std::vector<Case> cases = {
        {"de_DE", "de_DE", 0, "Deutsch"},             // the interface file wins
        {"fr_FR", "de_DE", 0, "French"},              // first fallback
        {"it_IT", "de_DE", 0, "Italian"},             // an empty value counts as missing
        {"es_ES", "de_DE", 0, "Spanish (no locale)"}, // second fallback
        {"pt_BR", "de_DE", 0, "pt_BR"},               // nobody has it: the code itself
        {"userdictionaryonly", "de_DE", 1, "Nur Benutzerwörterbücher"},
        {"de_DE", "de_DE", 1, "de_DE"},     // a provider key is another key
        {"de_DE=x", "de_DE", 0, "Deutsch"}, // a key is cut at its first '='
        {"de_DE", nullptr, 0, "Deutsch"},   // no locale keeps the loaded one
        {"de_DE", "xx_XX", 0, "German"},    // no file for the locale
        {"de_DE", nullptr, 0, "German"},    // ... and the old locale's names are gone
        {"de_DE", "de_DE", 0, "Deutsch"},
    };
    for (const Case &c : cases) {
        // The locale may be null, and a std::string must not be built from a null pointer.
        SCOPED_TRACE(std::string(c.code) + " in " + (c.ui ? c.ui : "(none)"));
        EXPECT_EQ(Lookup(table, c.code, c.ui, c.kind), c.expected);
    }
}

TEST_F(DisplayNameTableTest, ABrokenInterfaceFileFailsEveryTimeAndLeavesNoPartOfItBehind) {
    Write("en_US", "\"" + kLang + "de_DE=German\"\r\n");
    // The first line is valid and the second has no equals sign, so the parser has already read
    // "Broken" when it fails. That name would show up if the partial map were kept.
    Write("yy_YY", "\"" + kLang + "de_DE=Broken\"\r\n\"no equals\"\r\n");
    Write("de_DE", "\"" + kLang + "de_DE=Deutsch\"\r\n");
    DisplayNameTable table(FileURL(dir.path()), "en_US", "");
    // Loading a good locale first gives the failing load below some names to displace.
    EXPECT_EQ(Lookup(table, "de_DE", "de_DE"), "Deutsch");
    // A second attempt shows that the failed locale is not remembered as loaded, since the lookup
    // would then return a name and not throw.
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_THROW(table.Lookup("de_DE", "yy_YY", 0), std::runtime_error);
        // The answer is neither "Deutsch" nor "Broken": after the failure no interface names are
        // left, and the en_US fallback answers.
        EXPECT_EQ(Lookup(table, "de_DE", nullptr), "German");
    }
    EXPECT_EQ(Lookup(table, "de_DE", "de_DE"), "Deutsch");
}

TEST_F(DisplayNameTableTest, ALocaleWithASlashNamesNoFile) {
    // "sub/x" would name DisplayLanguageNames.sub/x.txt, a file in a sub-folder.
    std::filesystem::create_directory(dir.file("DisplayLanguageNames.sub"));
    // The file exists and is valid, so getting the bare code back below shows that the locale was
    // refused, not that its file was missing.
    WriteFile(dir.file("DisplayLanguageNames.sub/x.txt"),
              Utf16("\"" + kLang + "de_DE=Outside\"\r\n", LE, true));
    // The locale with the slash is tried here as a fallback and in the next line as the interface
    // locale.
    DisplayNameTable table(FileURL(dir.path()), "sub/x", nullptr);
    EXPECT_EQ(Lookup(table, "de_DE", "sub/x"), "de_DE");
    EXPECT_EQ(DisplayNameTable::LoadFile(FileURL(dir.path()), "sub/x"), nullptr);
}

TEST_F(DisplayNameTableTest, ABrokenFallbackFileFailsTheConstruction) {
    WriteFile(dir.file(DisplayNameTable::FileName("en_US")), {0xEF, 0xBB, 0xBF, 'x'});
    try {
        DisplayNameTable table(FileURL(dir.path()), "en_US", "");
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Unsupported encoding");
    }
    // Missing files are no error at all.
    TempDir empty;
    // Neither the two fallbacks nor the interface locale has a file here, so the lookup ends at
    // the code itself.
    DisplayNameTable table(FileURL(empty.path()), "en_US", "");
    EXPECT_EQ(Lookup(table, "de_DE", "de_DE"), "de_DE");
}

TEST(DisplayNameTool, WritesReadableFilesWithIcuNamesForEveryLanguage) {
    TempDir dir;
    const std::string command = ToolPath("mkdisplaynames") + " " + dir.path();
    // The checks below need the files the tool writes, so a failed run ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0);
    struct Case {
        const char *ui;
        const char *germanName; // ICU's name of de_DE; null: any name but the code
        const char *userDictionaryOnly;
    };
    const std::vector<Case> cases = {
        {"en_US", "German (Germany)", "User Dictionary Only"},
        {"de_DE", "Deutsch (Deutschland)", "Nur Benutzerwörterbücher"},
        {"fr_FR", nullptr, "Dictionnaires utilisateur uniquement"},
        {"ja_JP", nullptr, "ユーザ辞書のみ"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ui);
        std::unique_ptr<NameMap> names = DisplayNameTable::LoadFile(FileURL(dir.path()), c.ui);
        ASSERT_TRUE(names);
        for (unsigned number = 0; number < kLanguageTableSize; ++number) {
            // Holding the name as a std::string makes the comparisons below compare text and not
            // pointers.
            const std::string locale = LanguageIdToLocale(number);
            // These two names are placeholders in the language table and stand for no language, so
            // no entry is expected for them.
            if (locale == "???" || locale == "###")
                continue;
            SCOPED_TRACE(locale);
            auto found = names->find(kLang + locale);
            // ASSERT stops the test before the next line would dereference the end iterator.
            ASSERT_NE(found, names->end());
            EXPECT_FALSE(found->second.empty());
        }
        const std::string german = Utf8(names->at(kLang + "de_DE"));
        if (c.germanName)
            EXPECT_EQ(german, c.germanName);
        else
            EXPECT_NE(german, "de_DE");
        EXPECT_EQ(Utf8(names->at(kProv + "userdictionaryonly")), c.userDictionaryOnly);
    }
}

} // namespace
} // namespace quorlex::test
