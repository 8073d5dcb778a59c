// A search path that cannot be rebuilt: the service keeps no engine context on the path it
// gave up, refuses words meanwhile, and works again after the next rebuild. The provider's
// instance and its broken main lexicon are this process's own.
#include "../services/ServicesTestSupport.h"

#include "IDictionary.h"
#include "IDictionarySet.h"
#include "meridian/MerLex.h"
#include "meridian/MeridianDictionary.h"
#include "meridian/MeridianSpellingService.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlex::test {
namespace {

// The main lexicon is kept aside and an empty file stands in its place.
class BrokenLexiconWorld : public MeridianWorld {
public:
    void Prepare() override {
        std::filesystem::rename(folder + "/usa.lex", root->file("usa.lex"));
        WriteText(folder + "/usa.lex", "");
    }
};
const bool kWorld = (::testing::AddGlobalTestEnvironment(new BrokenLexiconWorld), true);

std::vector<IDictionary *> MainLexicons() {
    std::vector<IDictionary *> out;
    IDictionarySet *set = Factory()->GetDictionarySet(0, 2);
    for (auto it = set->Begin(); it != set->End(); ++it) {
        auto *d = dynamic_cast<MeridianDictionary *>(*it);
        if (d && dynamic_cast<MerLex *>(d->GetLexicon()))
            out.push_back(d);
    }
    return out;
}

TEST(MeridianRebuild, AFailedRebuildLeavesNoContextOnTheOldPath) {
    const std::vector<IDictionary *> mains = MainLexicons();
    ASSERT_EQ(mains.size(), 1u);
    mains[0]->Deactivate();
    std::unique_ptr<SpellingService> service = Speller();
    auto *meridian = static_cast<MeridianSpellingService *>(service.get());
    EXPECT_TRUE(service->IsWord(LM_UniString("zebra"))); // the core lexicon's
    EXPECT_FALSE(service->IsWord(LM_UniString("hyphenation")));

    // Switched on, the broken lexicon fails the rebuild; the failure reaches the switch.
    try {
        mains[0]->Activate();
        FAIL() << "the broken lexicon opened";
    } catch (const LM_exception &e) {
        EXPECT_EQ(std::string(e.what()).rfind("MerLex: ", 0), 0u) << e.what();
        EXPECT_NE(std::string(e.what()).find("/usa.lex: "), std::string::npos) << e.what();
    }
    EXPECT_FALSE(meridian->HasSearchPath());
    EXPECT_FALSE(service->IsWord(LM_UniString("zebra")));
    EXPECT_EQ(service->GetStatus(), 1u);
    ISpellCheckedWord *none = service->GetSuggestions(LM_UniString("zebar"));
    EXPECT_EQ(none->size(), 0u);
    none->Release();

    // With the lexicon repaired, the next rebuild opens it (a failed open is tried again).
    std::filesystem::rename(MeridianWorld::Get().root->file("usa.lex"),
                            MeridianWorld::Get().folder + "/usa.lex");
    mains[0]->Deactivate();
    mains[0]->Activate();
    EXPECT_TRUE(meridian->HasSearchPath());
    EXPECT_TRUE(service->IsWord(LM_UniString("zebra")));
    EXPECT_TRUE(service->IsWord(LM_UniString("hyphenation")));
}

} // namespace
} // namespace quorlex::test
