// The framework's own parts: its entry points reached through its bundle, as the library
// reaches them, and its dictionary cache over a folder of the test's own.

#include "Orthovane/Orthovane.h"
#include "platform/Bundle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#ifdef QUORLEX_ORTHOVANE_FRAMEWORKS
#include "DictionaryCache.h"
#include "OrthovaneSupport.h"
#endif

#include <unistd.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace quorlex::test {
namespace {

#ifdef QUORLEX_ORTHOVANE_FRAMEWORKS

// The framework's entry points, looked up by name.
struct Entry {
    // A bundle that does not open leaves every pointer null, and the first test asserts on that
    // before it calls anything.
    Entry() {
        bundle = platform::Bundle::Open(std::string(QUORLEX_ORTHOVANE_FRAMEWORKS) +
                                        "/Orthovane.framework");
        if (!bundle)
            return;
        Find(initialization, "Initialization");
        Find(uniqueTag, "UniqueSpellDocumentTag");
        Find(closeTag, "CloseSpellDocumentWithTag");
        Find(check, "CheckSpellingOfString");
        Find(checkWithOptions, "CheckSpellingOfStringWithOptions");
        Find(ignoreWord, "IgnoreWord");
        Find(setIgnored, "SetIgnoredWords");
        Find(copyIgnored, "CopyIgnoredWordsInSpellDocumentWithTag");
        Find(guesses, "GuessesForWord");
        Find(setLanguage, "SetLanguage");
        Find(getLanguage, "GetLanguage");
    }
    // ASSERT_NE returns from the function it stands in, which must return void; that is why the
    // check sits here and not in the constructor. A missing name fails the test under that name,
    // and the constructor still goes on to look up the rest.
    template <class F> void Find(F &function, const char *name) {
        function = reinterpret_cast<F>(bundle->FunctionPointerForName(name));
        ASSERT_NE(function, nullptr) << name;
    }
    // Kept beside the pointers because they are addresses inside this bundle's code; it must live
    // as long as they are called.
    std::shared_ptr<platform::Bundle> bundle;
    OrthovaneInitializationFunction initialization = nullptr;
    OrthovaneUniqueSpellDocumentTagFunction uniqueTag = nullptr;
    OrthovaneCloseSpellDocumentWithTagFunction closeTag = nullptr;
    OrthovaneCheckSpellingOfStringFunction check = nullptr;
    OrthovaneCheckSpellingOfStringWithOptionsFunction checkWithOptions = nullptr;
    OrthovaneIgnoreWordFunction ignoreWord = nullptr;
    OrthovaneSetIgnoredWordsFunction setIgnored = nullptr;
    OrthovaneCopyIgnoredWordsFunction copyIgnored = nullptr;
    OrthovaneGuessesForWordFunction guesses = nullptr;
    OrthovaneSetLanguageFunction setLanguage = nullptr;
    OrthovaneGetLanguageFunction getLanguage = nullptr;
};

// A borrowed view: the text must outlive it (a literal, or a string kept by the caller).
OrthovaneString View(const std::u16string &text) {
    return OrthovaneStringBorrow(reinterpret_cast<const uint16_t *>(text.data()),
                                 OrthovaneIndex(text.size()));
}
// Literals need this overload. Without it a literal would become a temporary string and pick the
// deleted overload below.
OrthovaneString View(const char16_t *literal) {
    return OrthovaneStringBorrow(reinterpret_cast<const uint16_t *>(literal),
                                 OrthovaneIndex(std::char_traits<char16_t>::length(literal)));
}
// A temporary string would be gone at the end of the statement and leave the view pointing at
// freed text; deleting the overload makes that a compile error.
OrthovaneString View(std::u16string &&) = delete;

// Takes over the caller's reference: the characters are copied before the release, so the pointer
// must not be used afterwards. Null gives an empty text, which makes a comparison fail instead of
// reading through null.
std::u16string Own(OrthovaneString *string) {
    std::u16string text;
    if (string)
        text.assign(reinterpret_cast<const char16_t *>(string->characters),
                    std::size_t(string->length));
    OrthovaneStringRelease(string);
    return text;
}

// The items are read through the array and not released singly, so each one is copied while the
// array still holds it; the release comes after the loop.
std::vector<std::u16string> Own(OrthovaneArray *array) {
    std::vector<std::u16string> texts;
    for (OrthovaneIndex i = 0; i < OrthovaneArrayGetCount(array); ++i) {
        OrthovaneStringRef item = OrthovaneArrayGetValueAtIndex(array, i);
        texts.emplace_back(reinterpret_cast<const char16_t *>(item->characters),
                           std::size_t(item->length));
    }
    OrthovaneArrayRelease(array);
    return texts;
}

// SetLanguage's effect lives behind the entry points and not in the fixture, so a new fixture does
// not bring a fresh language. Each test sets the language it needs or passes one with the call.
class OrthovaneFrameworkTest : public ::testing::Test {
protected:
    // The view lasts only for this call, which is enough for the framework to read the code. Any
    // nonzero answer counts as set.
    bool Set(const std::u16string &code) {
        const OrthovaneString language = View(code);
        return entry.setLanguage(&language) != 0;
    }
    // Starts at a UTF-16 offset and gives the first misspelled word from there; with none, the
    // location is ORTHOVANE_NOT_FOUND and the length 0.
    OrthovaneRange Check(const std::u16string &text, int32_t start) {
        const OrthovaneString string = View(text);
        return entry.check(&string, start);
    }
    Entry entry;
};

TEST_F(OrthovaneFrameworkTest, FindsTheFirstMisspelledWordOfATextFromTheStart) {
    ASSERT_NE(entry.initialization, nullptr);
    // Only the lowest bit is compared, since that is the one that says the framework is ready.
    EXPECT_EQ(entry.initialization() & 1, 1);
    ASSERT_TRUE(Set(u"en"));
    // The framework gives back the code it was set with, not the name of the dictionary behind it,
    // which is "en_US".
    EXPECT_EQ(Own(entry.getLanguage()), u"en");
    struct Case {
        std::u16string text;
        int32_t start;
        OrthovaneIndex location, length;
    };
    // In the first text "The " takes offsets 0 to 3 and "quick " 4 to 9, so "brwn" is at 10 with
    // length 4. The second starts at 14, the space after "brwn", so that word is passed over and
    // "jumsp" at 19 is the answer.
    const std::vector<Case> cases = {
        {u"The quick brwn fox", 0, 10, 4},
        {u"The quick brwn fox jumsp", 14, 19, 5},
        {u"The quick brown fox.", 0, ORTHOVANE_NOT_FOUND, 0},
        // Numbers and punctuation are no words to check; a start past the end finds nothing.
        {u"In 1999, 42 foxes!", 0, ORTHOVANE_NOT_FOUND, 0},
        {u"brwn", 99, ORTHOVANE_NOT_FOUND, 0},
        {u"", 0, ORTHOVANE_NOT_FOUND, 0},
        // A lone surrogate is no part of a word.
        {u"fox\xD800", 0, ORTHOVANE_NOT_FOUND, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.text));
        const OrthovaneRange range = Check(c.text, c.start);
        EXPECT_EQ(range.location, c.location);
        EXPECT_EQ(range.length, c.length);
    }
}

TEST_F(OrthovaneFrameworkTest, ALanguageWithoutAnInstalledDictionaryIsNotSet) {
    // A working language comes first, so that the first failed Set below also shows that failure
    // clears the current language instead of keeping it.
    ASSERT_TRUE(Set(u"de"));
    EXPECT_EQ(Check(u"Das Haus", 0).length, 0);
    // Besides codes with no dictionary, the list holds codes with path parts, which must not lead
    // to a dictionary file, and the empty code.
    for (const std::u16string code : {u"da", u"xx_YY", u"../en_US", u"en_US/..", u""}) {
        SCOPED_TRACE(Utf8(code));
        EXPECT_FALSE(Set(code));
        EXPECT_EQ(entry.getLanguage(), nullptr);
        // Nothing is correct without a language, and nothing is guessed.
        const OrthovaneRange range = Check(u"Das Haus", 4);
        // "Haus" covers offsets 4 to 7. The same word passed under "de" above, so it is refused
        // here only because no language is set.
        EXPECT_EQ(range.location, 4);
        EXPECT_EQ(range.length, 4);
        const OrthovaneString word = View(u"Hasu");
        EXPECT_EQ(entry.guesses(&word), nullptr);
    }
}

// GuessesForWord is given no language, so switching between the two calls shows that it follows
// SetLanguage. The expected lists come from Hunspell called directly, in its order and without
// repeats.
TEST_F(OrthovaneFrameworkTest, GuessesComeFromTheCurrentLanguage) {
    ASSERT_TRUE(Set(u"en_GB"));
    const OrthovaneString word = View(u"colur");
    EXPECT_EQ(Own(entry.guesses(&word)), DebianSuggestions("en_GB", u"colur"));
    ASSERT_TRUE(Set(u"de"));
    const OrthovaneString german = View(u"Strase");
    EXPECT_EQ(Own(entry.guesses(&german)), DebianSuggestions("de_DE", u"Strase"));
}

// Passes "en" with each check instead of calling SetLanguage, so the results do not depend on the
// current language. The fourth argument turns wrapping on, the fifth names the document whose
// ignored words apply.
TEST_F(OrthovaneFrameworkTest, DocumentsKeepTheirOwnIgnoredWords) {
    const OrthovaneIndex tag = entry.uniqueTag();
    const OrthovaneIndex other = entry.uniqueTag();
    EXPECT_GT(tag, 0);
    EXPECT_NE(tag, other);
    const OrthovaneString brwn = View(u"brwn"), jumsp = View(u"jumsp"), english = View(u"en");
    entry.ignoreWord(&brwn, tag);
    const std::u16string text = u"The quick brwn fox jumsp";
    const OrthovaneString string = View(text);
    int32_t words = 0;
    // With "brwn" ignored in this document the first misspelling is "jumsp" at 19. The count of 5
    // still includes the ignored word.
    OrthovaneRange range = entry.checkWithOptions(&string, 0, &english, 0, tag, &words);
    EXPECT_EQ(range.location, 19);
    EXPECT_EQ(words, 5);
    // The other document has ignored nothing and still stops at "brwn". The word count may be left
    // out by passing null.
    range = entry.checkWithOptions(&string, 0, &english, 0, other, nullptr);
    EXPECT_EQ(range.location, 10);
    // Wrapping round finds the word before the start.
    range = entry.checkWithOptions(&string, 15, &english, 1, other, nullptr);
    // From 15 "jumsp" still lies ahead, so it is found before any wrapping.
    EXPECT_EQ(range.location, 19);
    // Offset 20 falls inside "jumsp" (19 to 23); the cut word is not reported, and the search goes
    // round to "brwn" at 10.
    range = entry.checkWithOptions(&string, 20, &english, 1, other, nullptr);
    EXPECT_EQ(range.location, 10);

    // The words go in as "jumsp", "brwn" and are expected back as "brwn", "jumsp": a caller cannot
    // count on the order it gave.
    OrthovaneString *items[] = {OrthovaneStringCreateWithCharacters(jumsp.characters, 5),
                                OrthovaneStringCreateWithCharacters(brwn.characters, 4)};
    OrthovaneArray *replaced = OrthovaneArrayCreate(items, 2);
    entry.setIgnored(replaced, other);
    // Released before the list is read back, so the next check shows that the document holds the
    // words on its own.
    OrthovaneArrayRelease(replaced);
    EXPECT_EQ(Own(entry.copyIgnored(other)), (std::vector<std::u16string>{u"brwn", u"jumsp"}));
    EXPECT_EQ(entry.checkWithOptions(&string, 0, &english, 0, other, nullptr).length, 0);
    entry.closeTag(other);
    // A closed document has no list at all, which is null and not an empty array. Closing it
    // leaves the first document's word in place.
    EXPECT_EQ(entry.copyIgnored(other), nullptr);
    EXPECT_EQ(Own(entry.copyIgnored(tag)), std::vector<std::u16string>{u"brwn"});
}

TEST(OrthovaneDictionaryCacheTest, OpensInstalledDictionariesOnceAndNamesTheLibrarysCodes) {
    TempDir folder;
    for (const char *extension : {".aff", ".dic"})
        ASSERT_EQ(
            symlink((std::string(QUORLEX_ORTHOVANE_DICTIONARIES) + "/en_US" + extension).c_str(),
                    folder.file(std::string("en_US") + extension).c_str()),
            0);
    // The folder links only the two en_US files, so the cache can open that one dictionary
    // whatever else the machine has.
    orthovane::DictionaryCache cache({folder.path()});
    orthovane::HunspellDictionary *english = cache.Find(u"en");
    ASSERT_NE(english, nullptr);
    // Both codes lead to one dictionary name and so to the same object. The cache owns it, and the
    // test never deletes it.
    EXPECT_EQ(cache.Find(u"en_US"), english);
    EXPECT_EQ(english->Name(), "en_US");
    EXPECT_TRUE(english->IsCorrect(u"color"));
    EXPECT_FALSE(english->IsCorrect(u"color\xD800"));
    // An overlong word of 150 letters is refused and gets an empty list of suggestions.
    EXPECT_FALSE(english->IsCorrect(std::u16string(150, u'a')));
    EXPECT_TRUE(english->Suggest(std::u16string(150, u'a')).empty());
    // Installed on the machine but not in this folder: not set.
    EXPECT_EQ(cache.Find(u"de"), nullptr);

    struct Case {
        std::u16string code;
        const char *name;
    };
    // DictionaryName only turns a code into a name and does not look for files: "da_DK" and "fil"
    // get names here without any dictionary in the folder. A bare language gets its region, as
    // "pt" gives "pt_PT". Wrong case, path parts, a trailing dot or too few letters give an empty
    // name.
    const std::vector<Case> cases = {
        {u"en", "en_US"}, {u"en_GB", "en_GB"}, {u"de", "de_DE"},    {u"fr", "fr_FR"},
        {u"es", "es_ES"}, {u"it", "it_IT"},    {u"sv", "sv_SE"},    {u"nl", "nl_NL"},
        {u"pt", "pt_PT"}, {u"pt_BR", "pt_BR"}, {u"da_DK", "da_DK"}, {u"fil", "fil"},
        {u"EN", ""},      {u"e", ""},          {u"en_gb", ""},      {u"../de_DE", ""},
        {u"de_DE.", ""},  {u"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(Utf8(c.code));
        EXPECT_EQ(orthovane::DictionaryCache::DictionaryName(c.code), c.name);
    }
}

TEST(OrthovaneDictionaryCacheTest, ThreadsOpeningTheSameDictionariesAtOnceGetTheOneKept) {
    TempDir folder;
    for (const char *name : {"en_US", "en_GB"})
        for (const char *extension : {".aff", ".dic"})
            ASSERT_EQ(
                symlink(
                    (std::string(QUORLEX_ORTHOVANE_DICTIONARIES) + "/" + name + extension).c_str(),
                    folder.file(std::string(name) + extension).c_str()),
                0);
    orthovane::DictionaryCache cache({folder.path()});
    // Every thread asks for both dictionaries, by both codes of the first, starting together:
    // several may open one at the same time, and only one of each is kept (the others are closed
    // again, which the leak check of the sanitizer build sees).
    const std::vector<std::u16string> codes = {u"en", u"en_US", u"en_GB"};
    constexpr std::size_t kThreads = 6;
    // Sized before the threads start, so that each thread appends only to its own inner vector and
    // no lock is needed.
    std::vector<std::vector<orthovane::HunspellDictionary *>> found(kThreads);
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < kThreads; ++i) {
        threads.emplace_back([&, i] {
            // Holds every thread until all of them exist; otherwise the first could have opened
            // everything before the last was created.
            while (!go.load())
                std::this_thread::yield();
            for (std::size_t c = 0; c < codes.size(); ++c)
                found[i].push_back(cache.Find(codes[(i + c) % codes.size()]));
        });
    }
    go = true;
    // Joining all threads must come before any read of their results.
    for (std::thread &thread : threads)
        thread.join();
    orthovane::HunspellDictionary *english = cache.Find(u"en");
    orthovane::HunspellDictionary *british = cache.Find(u"en_GB");
    ASSERT_NE(english, nullptr);
    ASSERT_NE(british, nullptr);
    EXPECT_NE(english, british);
    for (std::size_t i = 0; i < kThreads; ++i) {
        SCOPED_TRACE(i);
        // Repeats the index the thread used. Thread 4 at step 1 asked for codes[(4 + 1) % 3],
        // which is "en_GB", so it must hold the British dictionary.
        for (std::size_t c = 0; c < codes.size(); ++c)
            EXPECT_EQ(found[i][c], codes[(i + c) % codes.size()] == u"en_GB" ? british : english);
    }
    EXPECT_EQ(english->Name(), "en_US");
    EXPECT_TRUE(english->IsCorrect(u"color"));
    EXPECT_TRUE(british->IsCorrect(u"colour"));
}

#else

TEST(OrthovaneFrameworkTest, NeedsTheFramework) { GTEST_SKIP() << "built without libhunspell-dev"; }

#endif

} // namespace
} // namespace quorlex::test
