// A shared data root without the Meridian dictionary folder: the built-in provider never
// exists, and a host's request for a service that no provider serves says which folder is
// missing.
#include "LM_LinguisticService.h"
#include "LM_exception.h"
#include "LinguisticManager.h"
#include "meridian/MeridianProvider.h"
#include "meridian/MeridianTestData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace quorlex::test {
namespace {

TEST(MeridianWithoutFolder, RequestsNameTheMissingFolder) {
    TempDir root;
    std::filesystem::create_directories(root.file("shared/Providers"));
    std::filesystem::create_directories(root.file("user"));
    setenv("XDG_DATA_HOME", root.file("user").c_str(), 1);
    auto manager =
        std::make_unique<LinguisticManager>(nullptr, LM_FileSpec(root.file("shared").c_str()));
    const std::string missing =
        "Meridian: no dictionary folder " + root.file("shared/Providers/Meridian/11.00");
    // No provider registered English: the missing folder is why.
    try {
        manager->ReleaseLinguisticService(manager->CreateLinguisticService(nullptr, "en_US"));
        FAIL() << "a service without dictionaries";
    } catch (const LM_exception &e) {
        EXPECT_EQ(e.ErrorCode(), -201);
        EXPECT_EQ(std::string(e.what()),
                  "CreateLinguisticService: no provider knows the language \"en_US\" (" + missing +
                      ")");
    }
    EXPECT_EQ(MeridianProvider::GetInstance(), nullptr);
    EXPECT_EQ(MeridianProvider::DescribeAbsence(), missing);
}

} // namespace
} // namespace quorlex::test
