// A dictionary folder without spelling files: there is no provider, now or later in the
// process, and the registry offers no "Meridian".
#include "IProvider.h"
#include "core/ProviderManager.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace quorlex {
namespace {

TEST(MeridianWithoutSpelling, NoInstanceIsEverMade) {
    test::TempDir root;
    const std::string folder = root.path() + "/Providers/Meridian/11.00";
    std::filesystem::create_directories(folder);
    test::WriteText(folder + "/usa37.hyp", "");
    test::WriteText(folder + "/usa.ths", "");
    ProviderManager::GetInstance()->SetRootFolder(FileURL(root.path()));
    EXPECT_EQ(MeridianProvider::GetInstance(), nullptr);
    EXPECT_EQ(MeridianProvider::GetInstance(), nullptr);
    // The requests no provider serves say why.
    EXPECT_EQ(MeridianProvider::DescribeAbsence(),
              "Meridian: the dictionary folder " + folder + " holds no spelling dictionary");
    EXPECT_TRUE(MeridianProvider::InitLanguageTables().empty());
    for (IProvider *provider : ProviderManager::GetInstance()->GetProviders())
        EXPECT_NE(test::Utf8(provider->GetName()), "Meridian");
    // Spelling files added later are not seen.
    test::WriteText(folder + "/usa.lex", "");
    EXPECT_EQ(MeridianProvider::GetInstance(), nullptr);
    ProviderManager::Reset();
}

} // namespace
} // namespace quorlex
