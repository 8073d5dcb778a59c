// The program's plug-ins: made into the shared data root's plug-in folder before the registry
// loads its providers, once for all tests.
#include "ServicesTestSupport.h"

namespace plugin_test {
namespace {

class ServicesEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        for (const char *name : {"ForeignSpeller", "UsageSpeller", "SuggestingSpeller",
                                 "ForeignHyphenator", "Thesaurus"})
            MakeListedBundle(name, ForeignLines());
        for (const char *name : {"OwnSpeller", "CountedSpeller", "LongLists", "Copies",
                                 "FailingCopies", "FailingDictionary", "OwnHyphenator"})
            MakeListedBundle(name, OwnLines());
        for (const char *name : {"ThrowingPlugIn", "EndlessPlugIn"})
            MakeListedBundle(name, HostileLines());
        // "Wordhoard" also gives the "User Dictionary Only" provider.
        MakeListedBundle("Wordhoard", OwnLines());
        ASSERT_FALSE(quorlex::ProviderManager::GetInstance()->GetProviders().empty());
    }
};

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new ServicesEnvironment);

} // namespace
} // namespace plugin_test
