// A manager's first requests in a process whose providers have not loaded yet: a language
// query loads them, and the provider list of one manager follows the extended plug-ins that
// another manager loads.
#include "IProvider.h"
#include "LinguisticManager.h"
#include "core/manager/ManagerWorld.h"
#include "support/ServiceTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <vector>

namespace quorlex::test {
namespace {

::testing::Environment *const g_environment =
    ::testing::AddGlobalTestEnvironment(new ManagerEnvironment);

std::vector<std::string> NamesOf(const std::list<IProvider *> &providers) {
    std::vector<std::string> names;
    for (IProvider *provider : providers)
        names.push_back(ToUtf8(provider->GetName()));
    return names;
}

TEST(FirstRequests, LanguageQueryLoadsProvidersAndListsFollowExtendedPlugIns) {
    LinguisticManager first(nullptr, ManagerWorld::Get().SharedRoot());
    // Asked before anything loaded the providers: the languages of every provider.
    const std::map<unsigned short, std::string> &spelling = first.GetLanguageIndexList(0);
    EXPECT_EQ(spelling, (std::map<unsigned short, std::string>{
                            {kEnglish, "en_US"}, {kGerman, "de_DE"}, {kSwedish, "sv_SE"}}));
    std::map<unsigned short, std::string> hyphenation{{999, "stale"}};
    first.GetLanguageIndexList(hyphenation, 1);
    EXPECT_EQ(hyphenation, (std::map<unsigned short, std::string>{
                               {kEnglish, "en_US"}, {kGerman, "de_DE"}, {kDutch, "nl_NL"}}));
    EXPECT_TRUE(first.GetLanguageIndexList(7).empty());

    const std::vector<std::string> loaded = {"Meridian", "Thrower", "User Dictionary Only"};
    std::list<IProvider *> &firstList = first.GetProviderList();
    EXPECT_EQ(NamesOf(firstList), loaded);

    // Another manager loads the extended plug-ins: the first manager's answers follow, while
    // what it handed out before stays as it was.
    LinguisticManager second(nullptr, ManagerWorld::Get().SharedRoot());
    second.LoadExtendedPlugins();
    const std::vector<std::string> extended = {"Meridian", "Scriptwell", "Thrower",
                                               "User Dictionary Only"};
    EXPECT_EQ(NamesOf(second.GetProviderList()), extended);
    EXPECT_EQ(NamesOf(first.GetProviderList()), extended);
    std::list<IProvider *> copy{nullptr};
    first.GetProviderList(copy);
    EXPECT_EQ(NamesOf(copy), extended);
    EXPECT_EQ(NamesOf(firstList), loaded);
    EXPECT_EQ(first.GetLanguageIndexList(0).count(kItalian), 1u);
    EXPECT_EQ(spelling.count(kItalian), 0u);
    // The same list object while nothing changes.
    EXPECT_EQ(&first.GetProviderList(), &first.GetProviderList());
    EXPECT_NE(first.GetDefaultProvider("it_IT", 0), nullptr);
}

} // namespace
} // namespace quorlex::test
