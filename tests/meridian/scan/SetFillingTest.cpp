// The provider's dictionary sets over trees of zero-byte dictionary files and one real
// phonetic-data file (nothing is opened until a lexicon is first used), and the provider's own
// tables and options.
#include "IDictionary.h"
#include "IDictionarySet.h"
#include "LM_exception.h"
#include "ScanFixture.h"
#include "core/ServiceTypes.h"
#include "meridian/MerCoreLex.h"
#include "meridian/MerEngineLanguage.h"
#include "meridian/MerHsp.h"
#include "meridian/MerLex.h"
#include "meridian/MeridianDictionary.h"
#include "meridian/MeridianPhoneticData.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <future>
#include <iterator>
#include <new>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

namespace quorlex {
namespace {

namespace fs = std::filesystem;
using test::TempDir;
using test::Utf8;

// One dictionary of a set: its engine object's class, file, type, subtype and name.
struct Row {
    // "core", "tri" or "main" by the class of the lexicon object. It stays "file" when the
    // dictionary has no lexicon, as for hyphenation and thesaurus.
    std::string kind;
    // The last path component only, so that rows do not depend on the temporary root. A second
    // file is joined with a plus sign, as in "usa.ths+usa.env".
    std::string file;
    // In the expected rows 0 marks the set's leading dictionaries and 1 the supplementary
    // lexicons.
    unsigned short type;
    // In the expected rows 0 is the core lexicon and 1 everything else.
    unsigned short subtype;
    std::string name;
    bool operator==(const Row &o) const {
        return kind == o.kind && file == o.file && type == o.type && subtype == o.subtype &&
               name == o.name;
    }
};

// GoogleTest finds this by argument-dependent lookup and prints readable rows when a comparison
// fails.
std::ostream &operator<<(std::ostream &out, const Row &r) {
    return out << r.kind << " " << r.file << " " << r.type << "/" << r.subtype << " " << r.name;
}

// Reads a set back as rows, so that one comparison checks the choice of files, their order, their
// roles and their names.
class SetFillingTest : public test::ScanFixture {
protected:
    // Writes real phonetic data below the dictionary folder under the given name. The folder is
    // made first, since this may run before any Touch.
    void Phonetic(const std::string &name) {
        fs::create_directories(Folder());
        ASSERT_TRUE(test::BuildEnglishPhonetic(Folder() + "/" + name));
    }
    std::vector<Row> Rows(unsigned short type, unsigned short language) {
        std::vector<Row> rows;
        IDictionarySet *set = Provider().GetDictionarySet(type, language);
        // No set and an empty set both give no rows. A test that needs to tell them apart has to
        // ask the provider itself.
        if (!set)
            return rows;
        for (auto it = set->Begin(); it != set->End(); ++it) {
            // The cast is unchecked and relies on this provider's sets holding nothing but
            // MeridianDictionary objects.
            auto *d = static_cast<MeridianDictionary *>(*it);
            Row row{"file", fs::path(d->GetPath()).filename().string(), d->GetDictionaryType(),
                    d->GetDictionarySubtype(), Utf8(d->GetName())};
            if (MerDictionaryBase *lexicon = d->GetLexicon()) {
                if (dynamic_cast<MerCoreLex *>(lexicon))
                    row.kind = "core";
                else if (dynamic_cast<MerHsp *>(lexicon))
                    row.kind = "tri";
                else if (dynamic_cast<MerLex *>(lexicon))
                    row.kind = "main";
                // The lexicon's own path replaces the dictionary's, so the row names the file that
                // the engine object stands for.
                row.file = lexicon->GetPath().GetLastPathComponent();
            }
            if (!d->GetSecondFile().IsEmpty())
                row.file += "+" + d->GetSecondFile().GetLastPathComponent();
            rows.push_back(row);
        }
        return rows;
    }
};

TEST_F(SetFillingTest, CoreLexiconThenMainLexiconNamedByTheEngineLanguage) {
    Phonetic("usa.env");
    // usa2.clx is written before usa1.clx, yet the set takes usa1.clx and leaves the other out:
    // one core lexicon per set, the first by name.
    Touch({"usa.lex", "usa2.clx", "usa1.clx"});
    EXPECT_EQ(Rows(0, 2), (std::vector<Row>{{"core", "usa1.clx", 0, 0, "English"},
                                            {"main", "usa.lex", 0, 1, "English"}}));
    // The user-dictionary service's set is the spelling set of a language with phonetic data.
    EXPECT_EQ(Rows(3, 2).size(), 2u);
}

TEST_F(SetFillingTest, SupplementaryLexiconsFollowTheMainOne) {
    Phonetic("usa.env");
    Touch({"usa8602.lex", "usa03.lex", "usa8601.lex"});
    // usa03.lex appears twice, first as the main lexicon with type 0 and then as a supplementary
    // one with type 1. The supplementary rows follow in name order, whatever the order in which
    // the files were written.
    EXPECT_EQ(Rows(0, 2), (std::vector<Row>{{"main", "usa03.lex", 0, 1, "USA"},
                                            {"main", "usa03.lex", 1, 1, "USA"},
                                            {"main", "usa8601.lex", 1, 1, "USA Legal"},
                                            {"main", "usa8602.lex", 1, 1, "USA Medical"}}));
}

TEST_F(SetFillingTest, ATriLexiconTakesTheMainLexiconsPlace) {
    Phonetic("usa.env");
    Touch({"usa03.hsp", "usa03.fca", "usa8601.lex", "usa03.lex"});
    // usa03.hsp takes the type 0 place, so usa03.lex is left with its supplementary row only. The
    // .fca file gets no row of its own.
    EXPECT_EQ(Rows(0, 2), (std::vector<Row>{{"tri", "usa03.hsp", 0, 1, "English"},
                                            {"main", "usa03.lex", 1, 1, "USA"},
                                            {"main", "usa8601.lex", 1, 1, "USA Legal"}}));
}

TEST_F(SetFillingTest, TheEnginesGermanGetsNoSupplementaryLexicons) {
    // Phonetic data named for German; its content is English, which the set does not check.
    Phonetic("grm.env");
    Touch({"grm1.lex", "grm2.lex"});
    // grm2.lex gives no row at all, and grm1.lex is not repeated with type 1 as usa03.lex is for
    // English.
    EXPECT_EQ(Rows(0, 44), (std::vector<Row>{{"main", "grm1.lex", 0, 1, "German"}}));
}

TEST_F(SetFillingTest, WithoutPhoneticDataThereIsNoMainLexicon) {
    Touch({"usa.clx", "usa.hsp", "usa.fca", "usa.lex"});
    // Only usa.lex drops out. The core and tri lexicons are listed even though there is no .env
    // file.
    EXPECT_EQ(Rows(0, 2), (std::vector<Row>{{"core", "usa.clx", 0, 0, "English"},
                                            {"tri", "usa.hsp", 0, 1, "English"}}));
}

TEST_F(SetFillingTest, HyphenationAndThesaurusSetsHoldTheirFirstFile) {
    Phonetic("usa.env");
    Touch({"usa01.hyp", "usa37.hyp", "usa.ths", "frn.ths"});
    // Two hyphenation files are found but the set holds one, the preferred usa37.hyp.
    EXPECT_EQ(Rows(1, 2), (std::vector<Row>{{"file", "usa37.hyp", 0, 1, "English"}}));
    EXPECT_EQ(Rows(2, 2), (std::vector<Row>{{"file", "usa.ths+usa.env", 0, 1, "English"}}));
    // A thesaurus without phonetic data gives an empty set.
    EXPECT_TRUE(Rows(2, 4).empty());
    // The set itself exists, which the empty rows alone would not show.
    ASSERT_NE(Provider().GetDictionarySet(2, 4), nullptr);
}

TEST_F(SetFillingTest, BrokenPhoneticDataFailsTheSetAndIsTriedAgain) {
    Touch({"usa.lex"});
    // The file is found by its name, so the error arises only when its content is loaded.
    test::WriteText(Folder() + "/usa.env", "not phonetic data");
    try {
        Provider().GetDictionarySet(0, 2);
        FAIL();
    } catch (const LM_exception &e) {
        // The message carries the full path, so a host can tell which file failed.
        EXPECT_EQ(e.what(), "phon: " + Folder() + "/usa.env: product type error");
    }
    // The thread's own data is tried again too.
    EXPECT_THROW(Provider().GetPhoneticData(2), LM_exception);
    // The file is replaced under the same provider. The requests after it succeed only because
    // neither the failed set nor the failed load was kept.
    ASSERT_TRUE(test::BuildEnglishPhonetic(Folder() + "/usa.env"));
    EXPECT_NE(Provider().GetPhoneticData(2), nullptr);
    EXPECT_EQ(Rows(0, 2).size(), 1u);
}

TEST_F(SetFillingTest, ProviderDictionariesAreReadOnlyAndSwitchOnce) {
    Phonetic("usa.env");
    Touch({"usa.lex"});
    // Reading the first element needs a set that is not empty, and the phonetic data is what lets
    // usa.lex into it.
    IDictionary *d = *Provider().GetDictionarySet(0, 2)->Begin();
    EXPECT_TRUE(d->IsReadOnly());
    EXPECT_TRUE(d->IsActive());
    EXPECT_EQ(d->GetAddedWords(), nullptr);
    EXPECT_EQ(d->GetExcludedWords(), nullptr);
    d->Deactivate();
    // The second call changes nothing, and one Activate is enough afterwards: activity is a
    // switch, not a count.
    d->Deactivate();
    EXPECT_FALSE(d->IsActive());
    d->Activate();
    EXPECT_TRUE(d->IsActive());
}

TEST_F(SetFillingTest, LexiconsOfEveryThreadShareTheProvidersPhoneticData) {
    Phonetic("usa.env");
    Touch({"usa.lex"});
    // The set is filled on another thread, whose own phonetic data ends with it.
    MerLex *lexicon = nullptr;
    std::thread filler([&] {
        auto *d = static_cast<MeridianDictionary *>(*Provider().GetDictionarySet(0, 2)->Begin());
        lexicon = dynamic_cast<MerLex *>(d->GetLexicon());
    });
    // The join makes the pointer written by the other thread visible here. It also ends that
    // thread's own phonetic data, so the lexicon must hold the provider's shared copy to remain
    // usable.
    filler.join();
    ASSERT_NE(lexicon, nullptr);
    EXPECT_EQ(lexicon->GetPhoneticData(), Provider().GetSharedPhoneticData(2).get());
    // This thread's own copy is a different object from the shared one that the lexicon reads.
    EXPECT_NE(lexicon->GetPhoneticData(), Provider().GetPhoneticData(2));
    // The data gives its own language number, 1, although the provider is asked for it under 2.
    EXPECT_EQ(lexicon->GetPhoneticData()->GetLanguage(), 1u);
}

TEST_F(SetFillingTest, ThreadsFillingAtOnceShareOneSetAndOnePhoneticData) {
    Phonetic("usa.env");
    Touch({"usa.clx", "usa.lex"});
    MeridianProvider &provider = Provider();
    const auto answers = test::AskAtOnce(8, [&provider] {
        IDictionarySet *set =
            provider.GetDictionarySet(kServiceTypeSpelling, kMerLanguageEnglishUS);
        // Only the address is kept, to compare the answers. It does not keep the data alive by
        // itself.
        return std::make_pair(set, provider.GetSharedPhoneticData(kMerLanguageEnglishUS).get());
    });
    const auto &first = answers.front();
    ASSERT_NE(first.first, nullptr);
    ASSERT_NE(first.second, nullptr);
    for (std::size_t t = 1; t < answers.size(); ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(answers[t], first);
    }
    // The set's main lexicon reads the phonetic data that every thread was given.
    EXPECT_EQ(Rows(kServiceTypeSpelling, kMerLanguageEnglishUS).size(), 2u);
    // The core lexicon comes first in the set, so the main one is the second element.
    auto *main = static_cast<MeridianDictionary *>(*std::next(first.first->Begin()));
    EXPECT_EQ(dynamic_cast<MerLex *>(main->GetLexicon())->GetPhoneticData(), first.second);
}

TEST_F(SetFillingTest, EachThreadLoadsItsOwnPhoneticDataAndNeutralUsesEnglish) {
    Phonetic("usa.env");
    Touch({"frn.lex"});
    // FindPhoneticData only looks up what this thread has already loaded, so it gives null before
    // the first GetPhoneticData.
    EXPECT_EQ(Provider().FindPhoneticData(1), nullptr);
    MeridianPhoneticData *neutral = Provider().GetPhoneticData(1);
    ASSERT_NE(neutral, nullptr);
    // Neutral, 1, is stored as US English, 2, so a request under either number finds the same
    // object.
    EXPECT_EQ(Provider().FindPhoneticData(2), neutral);
    EXPECT_EQ(Provider().GetPhoneticData(1), neutral);
    // French has a lexicon here but no .env file. That gives null, not an exception.
    EXPECT_EQ(Provider().GetPhoneticData(4), nullptr);
    MeridianPhoneticData *other = nullptr;
    std::thread([&] { other = Provider().GetPhoneticData(2); }).join();
    EXPECT_NE(other, nullptr);
    // The first thread's data is still alive when the other is loaded, so the two addresses must
    // differ. The other thread has ended by now, and its pointer may only be compared, not
    // followed.
    EXPECT_NE(other, neutral);
}

TEST(MeridianThreadPhonetic, AProviderMadeWhereAnotherWasFindsNoneOfItsData) {
    // Two providers one after the other in the same storage, and one thread that lives
    // through both: the second provider's folder has no phonetic data, so the thread must
    // find none, although its slot for that address still holds the first provider's.
    TempDir withData;
    TempDir without;
    const std::string folder = withData.path() + "/Providers/Meridian/11.00";
    fs::create_directories(folder);
    ASSERT_TRUE(test::BuildEnglishPhonetic(folder + "/usa.env"));
    // Raw storage with the class's size and alignment lets both providers be built at one address,
    // which a heap allocation would not promise.
    alignas(MeridianProvider) unsigned char storage[sizeof(MeridianProvider)];
    MeridianProvider *provider = new (storage) MeridianProvider(FileURL(withData.path()));
    std::promise<void> firstAsk, secondAsk;
    std::promise<bool> firstFound, secondFound, secondFoundAtOnce;
    // The thread reads the provider pointer by reference. The promises order its steps: it asks
    // the first provider, waits while that one is replaced, then asks the second.
    std::thread thread([&] {
        firstAsk.get_future().wait();
        firstFound.set_value(provider->GetPhoneticData(kMerLanguageEnglishUS) != nullptr);
        secondAsk.get_future().wait();
        // Find is asked before Get, because a load by Get could already have replaced the stale
        // slot and hidden it from the check.
        secondFoundAtOnce.set_value(provider->FindPhoneticData(kMerLanguageEnglishUS) != nullptr);
        secondFound.set_value(provider->GetPhoneticData(kMerLanguageEnglishUS) != nullptr);
    });
    firstAsk.set_value();
    // Waiting for this answer keeps the first provider alive until the thread has finished with
    // it.
    EXPECT_TRUE(firstFound.get_future().get());
    // Objects built by placement new are ended by an explicit destructor call, as there is no
    // allocation to delete.
    provider->~MeridianProvider();
    provider = new (storage) MeridianProvider(FileURL(without.path()));
    secondAsk.set_value();
    EXPECT_FALSE(secondFoundAtOnce.get_future().get());
    EXPECT_FALSE(secondFound.get_future().get());
    // The thread must be finished before the second provider ends, since it works through the same
    // pointer.
    thread.join();
    provider->~MeridianProvider();
}

TEST_F(SetFillingTest, CapabilitiesStartWithCaseSensitiveChecking) {
    MeridianProvider &p = Provider();
    for (unsigned short id : {1, 2, 3, 4, 5, 6})
        EXPECT_TRUE(p.IsCapabilityEnabled(id)) << id;
    for (unsigned short id : {7, 10, 23})
        EXPECT_FALSE(p.IsCapabilityEnabled(id)) << id;
    // The set lists known capabilities whether enabled or not, so 7, 10 and 23 are in it.
    EXPECT_EQ(p.GetCapabilitySet(), (std::set<unsigned short>{1, 2, 3, 4, 5, 6, 7, 10, 23}));
    // An identifier outside the known set can be enabled as well, and it then appears among the
    // enabled ones.
    p.EnableCapability(99);
    EXPECT_TRUE(p.IsCapabilityEnabled(99));
    p.DisableCapability(1);
    EXPECT_FALSE(p.IsCapabilityEnabled(1));
    // From 1 to 6, disabling 1 leaves 2 to 6, and 99 joins them.
    EXPECT_EQ(p.GetEnabledCapabilities(), (std::set<unsigned short>{2, 3, 4, 5, 6, 99}));
}

TEST_F(SetFillingTest, CompoundWordsAreSwitchedPerEngineLanguage) {
    MeridianProvider &p = Provider();
    // Switching takes a provider language number but asking takes the engine's. 42, 43 and 44 all
    // map to engine language 2, so disabling 42 shows up under 2.
    p.DisableCompoundWords(42);
    EXPECT_TRUE(p.IsCompoundWordsDisabled(2));
    p.DisableCompoundWords(43);
    // One enable through 44 undoes the disabling through both 42 and 43, so the engine language
    // has a single flag and no count.
    p.EnableCompoundWords(44);
    EXPECT_FALSE(p.IsCompoundWordsDisabled(2));
    p.DisableCompoundWords(1);
    // Provider language 1 maps to engine language 0, so zero is a valid number here and not a sign
    // of failure.
    EXPECT_TRUE(p.IsCompoundWordsDisabled(0));
}

TEST_F(SetFillingTest, NamesAndIdentifier) {
    MeridianProvider &p = Provider();
    EXPECT_EQ(Utf8(p.GetName()), "Meridian");
    const CFUUIDBytes id = p.GetClassID();
    const unsigned char expected[16] = {0x28, 0xE5, 0xE6, 0x7A, 0x53, 0xBD, 0x4D, 0xAA,
                                        0xA5, 0x8F, 0x5B, 0x30, 0x9E, 0x68, 0x18, 0x27};
    // All sixteen bytes are compared in order, so a changed or reordered identifier fails.
    EXPECT_EQ(std::memcmp(&id, expected, 16), 0);
    EXPECT_EQ(p.GetServiceTypeList(), (std::vector<unsigned short>{0, 1, 2, 3}));
    EXPECT_FALSE(p.IsBlockBased());
    std::vector<std::string> names;
    p.GetLanguageNames(names);
    // Stops the test before the fixed indexes below could reach past a short list. The index is
    // the language number, so 222 names cover 0 to 221.
    ASSERT_EQ(names.size(), 222u);
    EXPECT_EQ(names[0], "???");
    EXPECT_EQ(names[1], "lang_neutral");
    EXPECT_EQ(names[2], "en_US");
    EXPECT_STREQ(MeridianProvider::GetDisplayName("usa8603.lex"), "USA Sci/Tech");
    // The lookup matches the exact lower-case file name. Null means there is no special name, and
    // the main lexicon usa.lex then shows the engine language's name, "English", in its set.
    EXPECT_EQ(MeridianProvider::GetDisplayName("USA8603.LEX"), nullptr);
    EXPECT_EQ(MeridianProvider::GetDisplayName("usa.lex"), nullptr);
}

} // namespace
} // namespace quorlex
