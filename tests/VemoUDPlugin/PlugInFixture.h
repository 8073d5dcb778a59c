#pragma once
// A provider object of the compiled-in plug-in and the service objects a test asks of it.

#include "PlugInTestText.h"
#include "VemoUDPlugin/VemoUDPluginEntryPoints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vemoud_test {

class PlugInFixture : public ::testing::Test {
protected:
    void SetUp() override {
        void *out = nullptr;
        ASSERT_EQ(VemoUDPluginGetClassObject(::IID_IQVPProvider, &out), S_OK);
        provider = Adopt<IQVPProvider>(out);
    }

    // A user-dictionary object opened and holding the words.
    boost::intrusive_ptr<IQVPUserDictionary> Dictionary(std::vector<std::u16string> const &words) {
        auto dictionary = Query<IQVPUserDictionary>(provider.get(), ::IID_IQVPUserDictionary);
        EXPECT_EQ(dictionary->Initialize("en_US", "/nonexistent/scratch"), S_OK);
        for (const std::u16string &word : words) {
            Text text(word);
            EXPECT_EQ(dictionary->AddWord(text.get()), S_OK);
        }
        return dictionary;
    }

    static void AddPair(IQVPUserDictionary *dictionary, const std::u16string &misspelling,
                        const std::u16string &correction) {
        Text m(misspelling);
        Text c(correction);
        EXPECT_EQ(dictionary->AddWordPair(m.get(), c.get()), S_OK);
    }

    boost::intrusive_ptr<IQVPProvider> provider;
};

} // namespace vemoud_test
