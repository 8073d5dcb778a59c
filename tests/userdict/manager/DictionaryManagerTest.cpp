// The dictionary manager: dictionary services per thread, provider and language, their
// release, and creating, finding, opening, closing, deleting and importing user dictionaries.
#include "userdict/DictionaryManager.h"

#include "../UserDictEnvironment.h"
#include "userdict/CustomWordList.h"
#include "userdict/UserDictionary.h"
#include "userdict/UserDictionaryErrors.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <thread>

namespace quorlex::test {
namespace {

// Each call asks GetInstance again, also inside the threads that the tests start.
// GetUserDictionarySet gives the same set again on the same thread, so a dictionary that one test
// leaves behind is still counted by the next.
DictionaryManager *Manager() { return DictionaryManager::GetInstance(); }
UserDictWorld &World() { return UserDictWorld::Get(); }

// Only the pointer type changes and nothing is copied, so the result lives no longer than the
// text. No length goes with it: a name with a NUL inside would end there, and such names have to
// go through Units.
const unsigned short *U16(const char16_t *text) {
    return reinterpret_cast<const unsigned short *>(text);
}

// Searches for the object itself by its pointer, so another dictionary of the same name does not
// count. The set is the calling thread's set of exactly this language; the set of every language
// is not searched along with it.
bool InSet(IDictionary *dictionary, unsigned short language) {
    IDictionarySet *set = Manager()->GetUserDictionarySet(language);
    for (auto it = set->Begin(); it != set->End(); ++it)
        if (*it == dictionary)
            return true;
    return false;
}

// Works by identity: the same provider and language on the same thread must give back the very
// same object, whichever call asks for it.
TEST(DictionaryManager, BuildsAndCachesDictionaryServicesPerThreadProviderAndLanguage) {
    // A null provider gives an empty pointer from both calls, without an exception.
    EXPECT_FALSE(Manager()->GetDictionaryService(nullptr, kEnglish));
    EXPECT_FALSE(Manager()->FindCachedDictionaryService(nullptr, kEnglish));

    // The built-in provider's service gets the language's set and the set of every language;
    // for every language's (kLanguageNeutral) it gets no second set.
    auto english = boost::dynamic_pointer_cast<CopyingDictionaryService>(
        Manager()->GetDictionaryService(World().meridian, kEnglish));
    // The cast gives an empty pointer for a service of another type. The fields are read right
    // below, so the test has to stop here in that case.
    ASSERT_TRUE(english);
    EXPECT_EQ(english->user, Manager()->GetUserDictionarySet(kEnglish));
    EXPECT_EQ(english->neutral, Manager()->GetUserDictionarySet(kLanguageNeutral));
    // Three more ways must lead to the one service: the building call repeated, the lookup that
    // only reads the cache, and the locale name. "en_US" has number 2 in the language table, so it
    // meets the entry made for kEnglish.
    EXPECT_EQ(Manager()->GetDictionaryService(World().meridian, kEnglish), english);
    EXPECT_EQ(Manager()->FindCachedDictionaryService(World().meridian, kEnglish), english);
    EXPECT_EQ(Manager()->GetDictionaryServiceForLocale(World().meridian, "en_US"), english);
    auto neutral = boost::dynamic_pointer_cast<CopyingDictionaryService>(
        Manager()->GetDictionaryService(World().meridian, kLanguageNeutral));
    ASSERT_TRUE(neutral);
    EXPECT_EQ(neutral->user, Manager()->GetUserDictionarySet(kLanguageNeutral));
    EXPECT_EQ(neutral->neutral, nullptr);
    // Every user dictionary of both sets got a copy.
    EXPECT_EQ(english->copies.size(),
              Manager()->GetUserDictionarySet(kEnglish)->Size() +
                  Manager()->GetUserDictionarySet(kLanguageNeutral)->Size());

    // A plug-in provider's service of kLanguageNeutral is the plug-in dictionary service, cached.
    const int before = World().plugInServices;
    auto plugIn = Manager()->GetDictionaryService(World().plugIn, kLanguageNeutral);
    EXPECT_TRUE(plugIn);
    EXPECT_EQ(Manager()->GetDictionaryService(World().plugIn, kLanguageNeutral), plugIn);
    // Two requests raise the count by one, so the second was answered from the cache. This needs a
    // thread that has not asked for this service before; an entry from an earlier test would leave
    // the count as it was.
    EXPECT_EQ(World().plugInServices, before + 1);

    // Another thread gets services of its own.
    std::thread([&] {
        auto theirs = Manager()->GetDictionaryService(World().meridian, kEnglish);
        EXPECT_TRUE(theirs);
        // The outer thread still holds its service, so that address cannot have been used again: a
        // different pointer is a different object.
        EXPECT_NE(theirs, english);
        // The outer thread has just cached this very service, yet the lookup finds nothing here.
        // The lookup itself builds nothing, so the result shows this thread's cache as it is.
        EXPECT_FALSE(Manager()->FindCachedDictionaryService(World().plugIn, kLanguageNeutral));
    }).join();
}

// An empty answer from a provider is not remembered. If it were, the second request would end in
// the cache and the maker would run once, not twice.
TEST(DictionaryManager, AsksAgainWhenAProviderHasNoService) {
    FakeProvider provider("Scriptwell");
    int asked = 0;
    provider.SetDictionaryServiceMaker([&](IDictionarySet *, IDictionarySet *) {
        ++asked;
        return boost::shared_ptr<DictionaryService>();
    });
    EXPECT_FALSE(Manager()->GetDictionaryService(&provider, kFrench));
    EXPECT_FALSE(Manager()->GetDictionaryService(&provider, kFrench));
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Manager()->FindCachedDictionaryService(&provider, kFrench));
}

// Runs on a thread of its own so that the cache starts empty. On the main thread, services cached
// by other tests could be released in place of the ones the rows expect.
TEST(DictionaryManager, ReleasesOneUnusedServiceAtATimeAndNeverOfLanguageOne) {
    std::thread([] {
        FakeProvider provider("Scriptwell");
        provider.SetDictionaryServiceMaker([&](IDictionarySet *user, IDictionarySet *neutral) {
            return UserDictWorld::Copying(&provider, user, neutral);
        });
        // The order is 4, 1, 3, 2 by language number, so the releases expected below, first 2 and
        // then 4, cannot come from the order of building. The returned pointers are dropped at
        // once, which leaves these services unused.
        for (unsigned short language : {kFrench, kLanguageNeutral, kGerman, kEnglish})
            Manager()->GetDictionaryService(World().meridian, language);
        // This gives the service cached by the loop above and holds a second reference to it until
        // the thread's function ends. That reference is what makes the German service count as
        // used.
        auto held = Manager()->GetDictionaryService(World().meridian, kGerman);
        struct Case {
            const char *what;
            std::vector<unsigned short> left;
        };
        // The rows build on each other, one release per row. From 1, 2, 3, 4 the first call takes
        // 2, because 1 is exempt. The second passes over 3, which is held, and takes 4. The third
        // finds only 1 and the held 3 and takes nothing.
        const std::vector<Case> cases = {
            {"the lowest unused language goes first", {kLanguageNeutral, kGerman, kFrench}},
            {"a held service stays", {kLanguageNeutral, kGerman}},
            {"every language's stays", {kLanguageNeutral, kGerman}},
        };
        for (const Case &c : cases) {
            SCOPED_TRACE(c.what);
            Manager()->ReleaseUnusedDictionaryService();
            std::vector<unsigned short> left;
            // Asks in ascending order of the numbers, the order in which the rows list them. It
            // must be the lookup that only reads the cache: GetDictionaryService would build a
            // released service anew and hide the release.
            for (unsigned short language : {kLanguageNeutral, kEnglish, kGerman, kFrench})
                if (Manager()->FindCachedDictionaryService(World().meridian, language))
                    left.push_back(language);
            EXPECT_EQ(left, c.left);
        }
    }).join();
}

// A named dictionary is known by its name, language and folder together: with all three equal the
// existing object comes back, and a change of one gives another object. A temporary dictionary has
// no name to be found by, so each request makes a new one.
TEST(DictionaryManager, FindsANamedDictionaryOrCreatesIt) {
    TempDir chosen;
    const LM_FileSpec folder(chosen.path().c_str());
    IDictionary *law = Manager()->CreateUserDictionary(U16(u"Law"), kEnglish);
    ASSERT_NE(law, nullptr);
    EXPECT_TRUE(law->IsActive());
    EXPECT_TRUE(InSet(law, kEnglish));
    // The path is that of the language folder inside the dictionary's folder, not of a word file.
    EXPECT_EQ(std::string(law->GetPath()), World().dictionaries + "/Law/en_US");
    IDictionary *lawDe = Manager()->CreateUserDictionary(U16(u"Law"), kGerman);
    IDictionary *inFolder = Manager()->CreateUserDictionary(folder, LM_UniString("Law"), kEnglish);
    IDictionary *temporary = Manager()->CreateUserDictionary(kEnglish);
    struct Case {
        const char *what;
        std::function<IDictionary *()> create;
        IDictionary *expected; // null: a new dictionary other than every one above
    };
    const std::vector<Case> cases = {
        {"the same name and language",
         [] { return Manager()->CreateUserDictionary(U16(u"Law"), kEnglish); }, law},
        {"the same name in another language", [&] { return lawDe; }, nullptr},
        {"the same name in a chosen folder",
         [&] { return Manager()->CreateUserDictionary(folder, LM_UniString("Law"), kEnglish); },
         inFolder},
        {"a second temporary dictionary", [] { return Manager()->CreateUserDictionary(kEnglish); },
         nullptr},
    };
    std::vector<IDictionary *> made;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        IDictionary *got = c.create();
        ASSERT_NE(got, nullptr);
        if (c.expected) {
            EXPECT_EQ(got, c.expected);
        } else {
            EXPECT_NE(got, law);
            EXPECT_NE(got, inFolder);
            EXPECT_NE(got, temporary);
            // Only rows without an expected dictionary land here, so made[0] is lawDe and made[1]
            // is the second temporary dictionary. The deletion at the end counts on this order of
            // the rows.
            made.push_back(got);
        }
    }
    EXPECT_EQ(std::string(lawDe->GetPath()), World().dictionaries + "/Law/de_DE");
    // lawDe is in made[0] as well, so only made[1] is taken from there; deleting all of made would
    // delete lawDe twice.
    for (IDictionary *dictionary : {law, lawDe, inFolder, temporary, made[1]})
        Manager()->DeleteUserDictionary(dictionary);
}

// A name that cannot be one folder's name is refused by an exception with kErrorNotCreated, with
// or without a chosen folder. A good name whose folder cannot be made gives null instead, as the
// next test shows.
TEST(DictionaryManager, RefusesNamesThatAreNoFolderName) {
    struct Case {
        const char *what;
        std::u16string name;
    };
    // The row with a NUL gives its length, 3, because the bare literal would end after the a. In
    // the last row the literal is split because b is a hexadecimal digit and would be read as part
    // of the escape before it.
    const std::vector<Case> cases = {
        {"a path", u"../../x"},
        {"a slash", u"a/b"},
        {"a dot", u"."},
        {"two dots", u".."},
        {"empty", u""},
        {"a NUL inside", std::u16string(u"a\0b", 3)},
        {"a lone surrogate", u"\xD800"},
        {"a line feed", u"a\nb"},
        {"a tab", u"a\tb"},
        {"a delete", u"a\x007F"},
        {"a control of the second set", u"a\x0085"
                                        u"b"},
    };
    TempDir chosen;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ErrorOf([&] {
                      Manager()->CreateUserDictionary(LM_FileSpec(chosen.path().c_str()),
                                                      Units(c.name), kEnglish);
                  }),
                  kErrorNotCreated);
        // Without a length, the name with the NUL would be read as "a", which is a good name, and
        // a dictionary would be made. That row is therefore left to the call above, which passes
        // the length.
        if (c.name.find(u'\0') == std::u16string::npos) {
            EXPECT_EQ(
                ErrorOf([&] { Manager()->CreateUserDictionary(U16(c.name.c_str()), kEnglish); }),
                kErrorNotCreated);
        }
    }
    EXPECT_FALSE(Exists(World().root.file("user/Tavro/Linguistics/x")));
    // A folder "a" would be the trace of "a/b" taken as a path, or of the name with the NUL cut
    // short.
    EXPECT_FALSE(Exists(chosen.file("a")));
    // A null name gets the same error as a bad one.
    EXPECT_EQ(ErrorOf([] { Manager()->CreateUserDictionary(nullptr, kEnglish); }),
              kErrorNotCreated);
    // An unregistered language passes its error through.
    EXPECT_EQ(ErrorOf([] { Manager()->CreateUserDictionary(U16(u"Law"), 9); }), kErrorNotAvailable);
}

// The name is good here and only the disk stands in the way, so the caller gets null and no
// exception, both in the user dictionary folder and in a chosen one.
TEST(DictionaryManager, ANamedDictionaryWhoseFolderCannotBeMadeIsNull) {
    // A file stands where the dictionary's folder would be.
    WriteBytes(World().dictionaries + "/Blocked", "");
    EXPECT_EQ(Manager()->CreateUserDictionary(U16(u"Blocked"), kEnglish), nullptr);
    TempDir chosen;
    WriteBytes(chosen.file("Blocked"), "");
    EXPECT_EQ(Manager()->CreateUserDictionary(LM_FileSpec(chosen.path().c_str()),
                                              LM_UniString("Blocked"), kEnglish),
              nullptr);
}

// Opening and registering are two steps. An opened dictionary is inactive and in no set until
// RegisterOpenedUserDictionary activates it, puts it in its language's set and marks it as opened.
// Closing demands that mark, while deleting takes created and opened dictionaries alike.
TEST(DictionaryManager, ClosesOnlyOpenedDictionariesAndDeletesWithoutLeavingThemOpen) {
    TempDir dir;
    const std::string path = dir.file("opened.txt");
    WriteBytes(path, "cat\n");
    IDictionary *opened = Manager()->OpenUserDictionary(LM_FileSpec(path.c_str()),
                                                        LM_UniString("Opened"), kEnglish, false);
    EXPECT_FALSE(opened->IsActive());
    EXPECT_FALSE(InSet(opened, kEnglish));
    Manager()->RegisterOpenedUserDictionary(opened);
    EXPECT_TRUE(opened->IsActive());
    EXPECT_TRUE(InSet(opened, kEnglish));
    EXPECT_TRUE(Manager()->IsOpened(opened));
    EXPECT_EQ(WordsOf(opened->GetAddedWords()), std::vector<std::string>{"cat"});
    Manager()->CloseUserDictionary(opened);
    EXPECT_FALSE(Manager()->IsOpened(opened));
    // The first close took the mark away, so a second one is refused with an error instead of
    // passing silently.
    EXPECT_EQ(ErrorOf([&] { Manager()->CloseUserDictionary(opened); }), kErrorIllegalClosure);
    // Opening, activating and closing do not rewrite the file.
    EXPECT_EQ(ReadBytes(path), "cat\n");

    IDictionary *created = Manager()->CreateUserDictionary(kEnglish);
    // A created dictionary was never registered as opened. The refused close changes nothing: the
    // dictionary is still in its set and must be deleted.
    EXPECT_EQ(ErrorOf([&] { Manager()->CloseUserDictionary(created); }), kErrorIllegalClosure);
    EXPECT_TRUE(InSet(created, kEnglish));
    Manager()->DeleteUserDictionary(created);
    EXPECT_FALSE(InSet(created, kEnglish));

    // Deleting an opened dictionary forgets it as opened too.
    IDictionary *again = Manager()->OpenUserDictionary(LM_FileSpec(path.c_str()),
                                                       LM_UniString("Again"), kEnglish, true);
    Manager()->RegisterOpenedUserDictionary(again);
    Manager()->DeleteUserDictionary(again);
    EXPECT_FALSE(Manager()->IsOpened(again));
    EXPECT_EQ(ErrorOf([&] { Manager()->CloseUserDictionary(again); }), kErrorIllegalClosure);
    // An empty path is an error already when opening. A path where no file exists yet is not: the
    // next test opens one.
    EXPECT_EQ(ErrorOf([&] {
                  Manager()->OpenUserDictionary(LM_FileSpec(""), LM_UniString("x"), kEnglish,
                                                false);
              }),
              kErrorCannotOpenFile);
}

// Nothing in the thread closes the dictionary, so the end of the thread has to do the forgetting.
// After the join the pointer serves only as a value to ask the manager about and is not followed
// by the test.
TEST(DictionaryManager, ForgetsTheOpenedDictionariesOfAThreadThatEnded) {
    TempDir dir;
    const std::string path = dir.file("opened.txt");
    IDictionary *opened = nullptr;
    std::thread([&] {
        opened = Manager()->OpenUserDictionary(LM_FileSpec(path.c_str()), LM_UniString("Thread"),
                                               kEnglish, false);
        Manager()->RegisterOpenedUserDictionary(opened);
        EXPECT_TRUE(Manager()->IsOpened(opened));
    }).join();
    EXPECT_FALSE(Manager()->IsOpened(opened));
    EXPECT_EQ(ErrorOf([&] { Manager()->CloseUserDictionary(opened); }), kErrorIllegalClosure);
}

// An import takes the whole file or nothing: one bad line refuses it, even after the good line
// "cat". A refusal shows as a null result, not as an exception, and leaves the set and the file as
// they were.
TEST(DictionaryManager, ImportsAWordListFileAsADictionary) {
    TempDir dir;
    struct Case {
        const char *what;
        std::string bytes; // empty: no file
        const char *locale;
        bool imported;
        std::vector<std::string> words;
    };
    const std::string long64(64, 'x');
    // A word of 64 units is too long, alone or as the second half of a pair, and a pair has
    // exactly one mark. In the row with CR LF, "dog" stands twice and out of order; the list gives
    // "cat", "dog", sorted, without the repeat and without the CR.
    const std::vector<Case> cases = {
        {"a missing file", "", "en_US", false, {}},
        {"a lone dot", "cat\n.\n", "en_US", false, {}},
        {"a word of 64 units", "cat\n" + long64 + "\n", "en_US", false, {}},
        {"bytes that are no UTF-8", "cat\n\xFF\n", "en_US", false, {}},
        {"an unknown locale", "cat\n", "xx_XX", false, {}},
        {"unsorted words with CR LF, repeated",
         "dog\r\ncat\r\ndog\r\n",
         "en_US",
         true,
         {"cat", "dog"}},
        {"a pair", "teh\x01the\n", "de_DE", true, {"teh\x01the"}},
        {"a pair too long", "teh\x01" + long64 + "\n", "en_US", false, {}},
        {"a pair with two marks",
         "a\x01"
         "b\x01"
         "c\n",
         "en_US",
         false,
         {}},
        {"a control character", "cat\nbe\x07ll\n", "en_US", false, {}},
        {"a lone delete", "cat\n\x7F\n", "en_US", false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("import.txt");
        // The rows share one path. Removing the file first gives the row without bytes a path that
        // is really missing, and keeps the edits of an earlier row out of the next.
        std::remove(path.c_str());
        if (!c.bytes.empty())
            WriteBytes(path, c.bytes);
        const std::size_t before = Manager()->GetUserDictionarySet(kEnglish)->Size();
        IDictionary *imported = Manager()->ImportUserDictionary(LM_FileSpec(path.c_str()),
                                                                LM_UniString("Imported"), c.locale);
        EXPECT_EQ(imported != nullptr, c.imported);
        // This must come before the AddWord below, which writes to the file. In the row with CR LF
        // the list is sorted and free of repeats while the file keeps its old order and line ends.
        EXPECT_EQ(ReadBytes(path), c.bytes) << "the file stays byte for byte";
        if (!imported) {
            EXPECT_EQ(Manager()->GetUserDictionarySet(kEnglish)->Size(), before);
            continue;
        }
        EXPECT_TRUE(imported->IsActive());
        // Asks the dictionary for its language because the rows differ: the pair is imported for
        // de_DE and would not be found in the English set.
        EXPECT_TRUE(InSet(imported, imported->GetLanguage()));
        EXPECT_EQ(WordsOf(imported->GetAddedWords()), c.words);
        // The imported file is the dictionary's list from now on.
        imported->GetAddedWords()->AddWord("emu");
        // Only the presence of the new line is asked for, not its place or how the other lines are
        // written after the edit.
        EXPECT_NE(ReadBytes(path).find("emu\n"), std::string::npos);
        Manager()->DeleteUserDictionary(imported);
    }
}

// Opening a FIFO for reading waits until a writer comes, and /dev/zero never ends, so an import
// that simply opened and read would hang here. What a link leads to decides, not the link itself:
// "to-words" is imported, "to-fifo" is not.
TEST(DictionaryManager, ImportsNothingButARegularFileAndNeverBlocks) {
    TempDir dir;
    WriteBytes(dir.file("words.txt"), "cat\n");
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink(dir.file("fifo"), dir.file("to-fifo"));
    std::filesystem::create_symlink("/dev/zero", dir.file("to-zero"));
    std::filesystem::create_symlink(dir.file("words.txt"), dir.file("to-words"));
    struct Case {
        const char *name;
        bool imported;
    };
    const std::vector<Case> cases = {
        {"fifo", false}, {"to-fifo", false}, {"to-zero", false}, {"to-words", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        IDictionary *imported = Manager()->ImportUserDictionary(
            LM_FileSpec(dir.file(c.name).c_str()), LM_UniString("Outside"), "en_US");
        EXPECT_EQ(imported != nullptr, c.imported);
        if (imported) {
            EXPECT_EQ(WordsOf(imported->GetAddedWords()), std::vector<std::string>{"cat"});
            Manager()->DeleteUserDictionary(imported);
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file("fifo")));
    // Asks about the link itself. Neither the import nor the deletion has put a regular file in
    // its place.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("to-words")));
}

// The names are UTF-8, so the controls of the second set take two bytes, C2 80 to C2 9F. C2 A0,
// the next character after them, is allowed, and so is C3 A9: a byte above 7F cannot be judged
// without the one before it.
TEST(UserDictionaryName, IsOneFolderNameWithoutControlCharacters) {
    struct Case {
        std::string name;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"Medical", true},     {"Tavro Custom Dictionary", true},
        {"Caf\xC3\xA9", true}, {"\xC2\xA0", true},
        {"", false},           {".", false},
        {"..", false},         {"a/b", false},
        {"a\nb", false},       {"a\x01", false},
        {"a\x7F", false},      {"a\xC2\x85", false},
        {"a\xC2\x9F", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsUserDictionaryName(c.name), c.valid);
    }
}

TEST(DictionaryManager, TellsTheCopiesOfAnImportOnce) {
    TempDir dir;
    const std::string path = dir.file("import.txt");
    WriteBytes(path, "b\na\n");
    auto english = boost::dynamic_pointer_cast<CopyingDictionaryService>(
        Manager()->GetDictionaryService(World().meridian, kEnglish));
    // The service may come from the cache with a count left by earlier tests, so the count starts
    // anew just before the import.
    english->reloads = 0;
    IDictionary *imported =
        Manager()->ImportUserDictionary(LM_FileSpec(path.c_str()), LM_UniString("Told"), "en_US");
    ASSERT_NE(imported, nullptr);
    // One reload covers both words of the file. A higher count would mean that the service was
    // told of the new dictionary more than once.
    EXPECT_EQ(english->reloads, 1u) << "the activation";
    Manager()->DeleteUserDictionary(imported);
}

} // namespace
} // namespace quorlex::test
