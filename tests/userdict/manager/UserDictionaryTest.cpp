// User dictionaries and their sets: where each kind keeps its words, types and activity, the
// notifications of activation, and how an engine-side copy is attached and kept in step.
#include "userdict/UserDictionary.h"

#include "../UserDictEnvironment.h"
#include "core/TempFiles.h"
#include "stores/Backstore.h"
#include "userdict/CustomWordList.h"
#include "userdict/NoExcludeUserDictionay.h"
#include "userdict/UserDictionaryErrors.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <future>
#include <thread>

namespace quorlex::test {
namespace {

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new UserDictEnvironment);

// On the main thread the tests share its sets and its cached services, so a test that counts
// tellings first resets the counters or notes their value.
DictionaryManager *Manager() { return DictionaryManager::GetInstance(); }
UserDictWorld &World() { return UserDictWorld::Get(); }

// A list that is no CustomWordList gives "?", which matches no expected path. An empty result
// means something else: the list has a store, but the store has no file.
std::string AddedFile(IDictionary *dictionary) {
    auto *list = dynamic_cast<CustomWordList *>(dictionary->GetAddedWords());
    return list ? list->GetStore()->GetFileURL().GetPath() : "?";
}

std::string ExcludedFile(IDictionary *dictionary) {
    auto *list = dynamic_cast<CustomWordList *>(dictionary->GetExcludedWords());
    return list ? list->GetStore()->GetFileURL().GetPath() : "?";
}

// Keeps the order of the set and does not sort, so comparing with a fixed list checks the order of
// the dictionaries too.
std::vector<std::string> NamesIn(IDictionarySet *set) {
    std::vector<std::string> names;
    for (auto it = set->Begin(); it != set->End(); ++it)
        names.push_back(Utf8((*it)->GetName()));
    return names;
}

// The first dictionary of that name wins. Null when there is none, so a caller has to check before
// using the result.
IDictionary *Find(IDictionarySet *set, const std::string &name) {
    for (auto it = set->Begin(); it != set->End(); ++it)
        if (Utf8((*it)->GetName()) == name)
            return *it;
    return nullptr;
}

// The names are compared as whole lists, so a dictionary that another test left in these sets
// would make this test fail.
TEST(UserDictionarySet, HoldsADictionaryPerFolderOfTheUserDictionaryFolder) {
    UserDictionarySet *all = Manager()->GetUserDictionarySet(kLanguageNeutral);
    EXPECT_EQ(all, Manager()->GetUserDictionarySet(kLanguageNeutral));
    EXPECT_EQ(NamesIn(all), (std::vector<std::string>{
                                "Broken", "Medical", "Tavro Custom Dictionary", "Tavro Products"}));
    // The product-name list is only in the set of every language, so "Tavro Products" is missing
    // here.
    EXPECT_EQ(NamesIn(Manager()->GetUserDictionarySet(kEnglish)),
              (std::vector<std::string>{"Broken", "Medical", "Tavro Custom Dictionary"}));
    // Broken's de_DE folder cannot be made: the de_DE set leaves it out.
    EXPECT_EQ(NamesIn(Manager()->GetUserDictionarySet(kGerman)),
              (std::vector<std::string>{"Medical", "Tavro Custom Dictionary"}));
    // Must follow the requests above, since a set makes the language folders it needs when it is
    // built.
    for (const char *language : {"all", "en_US", "de_DE"})
        EXPECT_TRUE(Exists(World().dictionaries + "/Medical/" + language)) << language;

    UserDictionarySet *other = nullptr;
    std::thread([&] { other = Manager()->GetUserDictionarySet(kLanguageNeutral); }).join();
    // The first set still exists, so its address cannot have been used again. The other pointer is
    // only compared, not followed, because its thread has ended.
    EXPECT_NE(other, all) << "each thread has sets of its own";
}

// The name of the file for excluded words depends on the kind. It is exceptions.txt for a
// dictionary found in the user dictionary folder for one language, and excluded.txt for every
// language and for any dictionary in a chosen folder.
TEST(UserDictionary, EachKindKeepsItsListsInItsOwnFiles) {
    TempDir chosen;
    const std::string dicts = World().dictionaries;
    const std::string opened = chosen.file("opened.txt");
    IDictionary *inFolder = Manager()->CreateUserDictionary(LM_FileSpec(chosen.path().c_str()),
                                                            LM_UniString("Law"), kEnglish);
    IDictionary *inFolderAll = Manager()->CreateUserDictionary(
        LM_FileSpec(chosen.path().c_str()), LM_UniString("Law"), kLanguageNeutral);
    IDictionary *file = Manager()->OpenUserDictionary(LM_FileSpec(opened.c_str()),
                                                      LM_UniString("Opened"), kEnglish, false);
    IDictionary *temporary = Manager()->CreateUserDictionary(kEnglish);
    const std::string tempFolder = TempFolderPathIn("/tmp/");
    struct Case {
        const char *what;
        IDictionary *dictionary;
        std::string added, excluded;
        unsigned short type;
    };
    // Only "Tavro Custom Dictionary" has the custom type; the other rows have
    // kOtherDictionaryType. de_DE@1901 is a language with a set of its own but shares the files of
    // de_DE.
    const std::vector<Case> cases = {
        {"found, en_US", Find(Manager()->GetUserDictionarySet(kEnglish), "Medical"),
         dicts + "/Medical/en_US/added.txt", dicts + "/Medical/en_US/exceptions.txt",
         kOtherDictionaryType},
        {"found, every language",
         Find(Manager()->GetUserDictionarySet(kLanguageNeutral), "Medical"),
         dicts + "/Medical/all/added.txt", dicts + "/Medical/all/excluded.txt",
         kOtherDictionaryType},
        {"found, de_DE@1901 under its base folder",
         Find(Manager()->GetUserDictionarySet(kGerman1901), "Medical"),
         dicts + "/Medical/de_DE/added.txt", dicts + "/Medical/de_DE/exceptions.txt",
         kOtherDictionaryType},
        {"the default dictionary",
         Find(Manager()->GetUserDictionarySet(kEnglish), "Tavro Custom Dictionary"),
         dicts + "/Tavro Custom Dictionary/en_US/added.txt",
         dicts + "/Tavro Custom Dictionary/en_US/exceptions.txt", kCustomDictionaryType},
        {"in a chosen folder", inFolder, chosen.file("Law/en_US/added.txt"),
         chosen.file("Law/en_US/excluded.txt"), kOtherDictionaryType},
        {"in a chosen folder, every language", inFolderAll, chosen.file("Law/all/added.txt"),
         chosen.file("Law/all/excluded.txt"), kOtherDictionaryType},
        {"opened from a file: no file for excluded words", file, opened, "", kOtherDictionaryType},
        {"the product-name list",
         Find(Manager()->GetUserDictionarySet(kLanguageNeutral), "Tavro Products"),
         World().sharedRoot + "/Providers/Tavro/Products.txt", "", kOtherDictionaryType},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Find gives null when a set lacks the name, and the checks below would follow that
        // pointer.
        ASSERT_NE(c.dictionary, nullptr);
        EXPECT_EQ(AddedFile(c.dictionary), c.added);
        EXPECT_EQ(ExcludedFile(c.dictionary), c.excluded);
        EXPECT_EQ(c.dictionary->GetDictionaryType(), c.type);
        EXPECT_EQ(c.dictionary->GetDictionarySubtype(), kUserDictionarySubtype);
    }
    // The temporary dictionary: two new files of the process's temporary folder.
    const std::string added = AddedFile(temporary), excluded = ExcludedFile(temporary);
    // The rest of the file name is not known beforehand, so only the start is compared: the
    // folder's path and the 6 characters of "/.vemo".
    EXPECT_EQ(added.compare(0, tempFolder.size() + 6, tempFolder + "/.vemo"), 0) << added;
    EXPECT_EQ(excluded.compare(0, tempFolder.size() + 6, tempFolder + "/.vemo"), 0) << excluded;
    EXPECT_NE(added, excluded);
    EXPECT_EQ(std::string(temporary->GetPath()), "");
    EXPECT_EQ(temporary->GetName().length(), 0u);
    EXPECT_EQ(temporary->GetDictionaryType(), kOtherDictionaryType);
    EXPECT_TRUE(static_cast<UserDictionary *>(temporary)->IsTemporary());
    // A temporary dictionary does not count as file-backed although its words lie in two files.
    // One opened from a file that the caller named does.
    EXPECT_FALSE(static_cast<UserDictionary *>(temporary)->IsFileBacked());
    EXPECT_TRUE(static_cast<UserDictionary *>(file)->IsFileBacked());

    // Lists without a file of their own hold nothing and refuse edits; no file is made for them.
    IDictionary *products =
        Find(Manager()->GetUserDictionarySet(kLanguageNeutral), "Tavro Products");
    // In the table above both have an empty path for excluded words. Reading such a list gives no
    // words and no error, but an edit throws, so a caller learns that the word was not kept.
    for (IDictionary *fileOnly : {file, products}) {
        EXPECT_TRUE(WordsOf(fileOnly->GetExcludedWords()).empty());
        EXPECT_EQ(ErrorOf([&] { fileOnly->GetExcludedWords()->AddWord("cat"); }),
                  kErrorStoreRefused);
    }
    EXPECT_FALSE(Exists(chosen.file("exceptions.txt")));
    EXPECT_EQ(WordsOf(products->GetAddedWords()),
              (std::vector<std::string>{"Tavrix", "Wordhoard"}));
    // The added words of the product-name list do have a file and can be read, yet they refuse
    // edits just the same.
    EXPECT_EQ(ErrorOf([&] { products->GetAddedWords()->AddWord("Vemo"); }), kErrorStoreRefused);

    Manager()->DeleteUserDictionary(inFolder);
    Manager()->DeleteUserDictionary(inFolderAll);
    Manager()->DeleteUserDictionary(file);
    Manager()->DeleteUserDictionary(temporary);
    // The paths were written down before the deletion, because the lists cannot be asked for them
    // any more. Deleting a temporary dictionary removes both its files, unlike a named one.
    EXPECT_FALSE(Exists(added));
    EXPECT_FALSE(Exists(excluded));
    EXPECT_TRUE(Exists(chosen.file("Law/en_US/added.txt"))) << "a named dictionary's files stay";
}

// A switch tells services only when it changes the state, and only those of the dictionary's
// language on the thread that switches. The built-in provider's service and the plug-in's are told
// alike.
TEST(UserDictionary, ActivitySwitchesTellTheCallingThreadsServicesOfItsLanguage) {
    auto serviceOf = [](IProvider *provider, unsigned short language) {
        return boost::dynamic_pointer_cast<CopyingDictionaryService>(
            Manager()->GetDictionaryService(provider, language));
    };
    auto english = serviceOf(World().meridian, kEnglish);
    auto neutral = serviceOf(World().meridian, kLanguageNeutral);
    auto udPlugIn = serviceOf(World().userDictionaryPlugIn, kEnglish);
    // The services have to exist before the switches, since only a service already built can be
    // told of one.
    ASSERT_TRUE(english && neutral && udPlugIn);
    IDictionary *made = Manager()->CreateUserDictionary(
        reinterpret_cast<const unsigned short *>(u"Switch"), kEnglish);
    ASSERT_NE(made, nullptr);
    // A created dictionary is active from the start, and its activation may have told the services
    // already. Clearing after the creation leaves only the switches below to be counted.
    english->reloads = 0;
    english->events.clear();
    udPlugIn->events.clear();
    neutral->events.clear();

    struct Case {
        const char *what;
        std::function<void()> step;
        unsigned tellings;
        bool active;
    };
    // Each row starts from the state the row before left, so the order matters: active, then
    // inactive twice, then active twice. The last row leaves the dictionary active, which the
    // Deactivate further down needs.
    const std::vector<Case> cases = {
        {"deactivating", [&] { made->Deactivate(); }, 1, false},
        {"deactivating an inactive dictionary tells nobody", [&] { made->Deactivate(); }, 0, false},
        {"activating", [&] { made->Activate(); }, 1, true},
        {"activating an active dictionary tells nobody", [&] { made->Activate(); }, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Counts are taken per row, as a difference, so an extra telling is blamed on the step
        // that caused it.
        const unsigned before = english->reloads;
        const std::size_t plugInBefore = udPlugIn->events.size();
        c.step();
        EXPECT_EQ(english->reloads - before, c.tellings);
        EXPECT_EQ(udPlugIn->events.size() - plugInBefore, c.tellings);
        EXPECT_EQ(made->IsActive(), c.active);
    }
    // Four steps, two events: only the first and the third changed the state.
    EXPECT_EQ(english->events, (std::vector<unsigned>{0, 0}));
    EXPECT_TRUE(neutral->events.empty()) << "only the dictionary's own language is told";

    // Another thread's service of the same language is not told of this thread's switch.
    std::promise<void> built, switched;
    // The two promises fix the order. Without waiting for built, the switch could come before this
    // thread has its service, and the check would prove nothing. Without waiting for switched, the
    // count could be read before the switch. The count is read on the thread that owns the
    // service.
    std::thread other([&] {
        auto theirs = serviceOf(World().meridian, kEnglish);
        const unsigned before = theirs->reloads;
        built.set_value();
        switched.get_future().wait();
        EXPECT_EQ(theirs->reloads, before);
    });
    built.get_future().wait();
    made->Deactivate();
    switched.set_value();
    other.join();
    // One deactivation and one activation in the rows and the last deactivation make 3. So that
    // last switch did tell this thread's service while the other thread's stayed as it was.
    EXPECT_EQ(english->reloads, 3u);

    // The product-name list stays active.
    IDictionary *products =
        Find(Manager()->GetUserDictionarySet(kLanguageNeutral), "Tavro Products");
    products->Deactivate();
    EXPECT_TRUE(products->IsActive());
    Manager()->DeleteUserDictionary(made);
}

// Attaching hands over the present words first; from then on each edit is passed on singly, until
// the copy is detached.
TEST(UserDictionary, AttachesACopyInOrderAndKeepsItInStep) {
    TempDir chosen;
    IDictionary *dictionary = Manager()->CreateUserDictionary(LM_FileSpec(chosen.path().c_str()),
                                                              LM_UniString("Attach"), kEnglish);
    dictionary->GetAddedWords()->AddWords(
        {LM_UniString("c"), LM_UniString("a"), LM_UniString("b")});
    dictionary->GetExcludedWords()->AddWords({LM_UniString("y"), LM_UniString("x")});
    UserDictionary *user = static_cast<UserDictionary *>(dictionary);

    // The copy lives on the stack and is a listener of the dictionary from the attachment to the
    // detachment, so it must be detached before it goes out of scope.
    RecordingUserDictionaryService copy;
    Manager()->AttachUserDictionaryService(&copy, dictionary);
    // Open comes first, then the added words as list 0 and the excluded words as list 1. The words
    // went in as c, a, b and arrive sorted, as a, b, c.
    EXPECT_EQ(copy.calls,
              (std::vector<std::string>{"Open", "AddWordList 0 a,b,c", "AddWordList 1 x,y"}));
    copy.calls.clear();
    dictionary->GetAddedWords()->AddWord("d");
    dictionary->GetExcludedWords()->RemoveWord("x");
    UserDictionary::AddWordPair(dictionary, "teh", "the");
    // A pair reaches the copy as two separate words, while the dictionary's own list keeps it as
    // one entry, joined by the mark.
    EXPECT_EQ(copy.calls,
              (std::vector<std::string>{"AddWord 0 d", "RemoveWord 1 x", "AddWordPair teh the"}));
    EXPECT_EQ(WordsOf(dictionary->GetAddedWords()),
              (std::vector<std::string>{"a", "b", "c", "d", "teh\x01the"}));
    Manager()->DetachUserDictionaryService(&copy, dictionary);
    copy.calls.clear();
    dictionary->GetAddedWords()->AddWord("e");
    EXPECT_TRUE(copy.calls.empty());

    // A copy that fails while it takes the excluded words is no listener afterwards.
    RecordingUserDictionaryService failing;
    // The failure comes at the last step of attaching, after Open and list 0 have passed, so the
    // copy is already half filled when the attachment is given up.
    failing.failOn = "AddWordList 1";
    EXPECT_EQ(ErrorOf([&] { Manager()->AttachUserDictionaryService(&failing, dictionary); }),
              kErrorInternal);
    // The first copy was detached above, so an empty list here means that the failing one is not
    // registered. Otherwise later edits would go to a copy that lacks the excluded words.
    EXPECT_TRUE(user->GetListeners().empty());
    Manager()->DeleteUserDictionary(dictionary);
}

TEST(UserDictionary, ADeletedDictionaryHasItsCopiesForgotten) {
    auto english = boost::dynamic_pointer_cast<CopyingDictionaryService>(
        Manager()->GetDictionaryService(World().meridian, kEnglish));
    IDictionary *made = Manager()->CreateUserDictionary(kEnglish);
    // The service was built before the dictionary was made, so this copy exists because the
    // service was told of the new dictionary.
    RecordingUserDictionaryService *copy = english->Copy(made);
    bool deleted = false;
    // The flag lies outside the copy because the copy itself cannot be asked once it is gone.
    copy->deleted = &deleted;
    Manager()->DeleteUserDictionary(made);
    // The pointer is only compared here; the dictionary behind it has been deleted.
    EXPECT_EQ(english->removed.back(), made);
    EXPECT_TRUE(deleted);
}

// Both dictionaries are opened on the same file, so one look at its bytes shows whether a refused
// pair from either of them was written.
TEST(UserDictionary, AddsPairsAfterTheirChecks) {
    TempDir dir;
    const std::string path = dir.file("pairs.txt");
    IDictionary *dictionary = Manager()->OpenUserDictionary(LM_FileSpec(path.c_str()),
                                                            LM_UniString("Pairs"), kEnglish, false);
    IDictionary *readOnly = Manager()->OpenUserDictionary(LM_FileSpec(path.c_str()),
                                                          LM_UniString("Fixed"), kEnglish, true);
    // A dot is allowed as the second half of a pair, although an import refuses a line with a lone
    // dot.
    UserDictionary::AddWordPair(dictionary, "teh", ".");
    EXPECT_EQ(ReadBytes(path), "teh\x01.\n");
    EXPECT_EQ(WordsOf(dictionary->GetAddedWords()), std::vector<std::string>{"teh\x01."});
    // A space inside a word is refused too, with the same code that its name gives to empty text.
    EXPECT_EQ(ErrorOf([&] { UserDictionary::AddWordPair(dictionary, "t eh", "the"); }),
              kErrorEmptyString);
    // Both words are empty, yet the error is that of the store: whether the dictionary can be
    // edited is checked before the words are.
    EXPECT_EQ(ErrorOf([&] { UserDictionary::AddWordPair(readOnly, "", ""); }), kErrorStoreRefused);
    EXPECT_EQ(ErrorOf([&] { UserDictionary::AddWordPair(nullptr, "a", "b"); }), kErrorNotAvailable);
    EXPECT_EQ(ReadBytes(path), "teh\x01.\n");
    // Neither dictionary was registered as opened, so no set holds them, and the test deletes them
    // itself.
    delete dictionary;
    delete readOnly;
}

} // namespace
} // namespace quorlex::test
