// The host's failure map: a negative result throws the call's LM_exception with its code and
// step text; S_OK and S_FALSE pass.
#include <gtest/gtest.h>

#include "plugins/PlugInFailures.h"

#include <string>
#include <vector>

using namespace quorlex;

namespace {

TEST(PlugInFailures, NegativeResultsThrowTheCallsCodeAndText) {
    struct Case {
        const PlugInFailure &failure;
        short code;
        const char *text;
    };
    const std::vector<Case> cases = {
        {kPlugInTypeNotFound, -501, "type not found"},
        {kPlugInIIDMismatch, -501, "IID does not match"},
        {kPlugInGettingCapabilities, -501, "getting capabilities"},
        {kPlugInSettingCapability, -501, "setting capability"},
        {kPlugInCreatingSpellingService, -501, "Creating spelling service"},
        {kPlugInCreatingHyphenationService, -501, "Creating hyphenation service"},
        {kPlugInCreatingThesaurusService, -501, "Creating thesaurus service"},
        {kPlugInUserDictionaryAdded, -502, "PlugIn UserDictionary Added"},
        {kPlugInUserDictionaryExcluded, -502, "PlugIn UserDictionary Excluded"},
        {kPlugInInitSpellChecker, -201, "InitNewSpellChecker"},
        {kPlugInInitDictionaryUsage, -201, "InitNewSpellChecker Dictionary Usage"},
        {kPlugInInitHyphenation, -501, "PlugInHyphen"},
        {kPlugInInitThesaurus, -501, "PlugInThesaurus"},
        {kPlugInUserDictionaryOpen, -502, "Open"},
        {kPlugInUserDictionaryAddWords, -502, "AddWords"},
        {kPlugInUserDictionaryAddWord, -502, "AddWord"},
        {kPlugInUserDictionaryEraseWord, -502, "EraseWord"},
        {kPlugInUserDictionaryEraseAllWords, -502, "EraseAllWords"},
        {kPlugInUserDictionaryAddWordPair, -502, "InsertWordPair"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        for (HRESULT failed : {E_FAIL, E_NOINTERFACE, E_OUTOFMEMORY}) {
            try {
                CheckPlugInResult(failed, c.failure);
                ADD_FAILURE() << "no exception";
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), c.code);
                EXPECT_EQ(std::string(e.what()), c.text);
            }
        }
        EXPECT_NO_THROW(CheckPlugInResult(S_OK, c.failure));
        EXPECT_NO_THROW(CheckPlugInResult(S_FALSE, c.failure));
    }
}

} // namespace
