// The host's failure map: a negative result throws the call's LM_exception with its code and
// step text; S_OK and S_FALSE pass.
#include <gtest/gtest.h>

#include "plugins/PlugInFailures.h"
#include "support/ServiceTestSupport.h"

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

using namespace quorlex;
using quorlex::test::Thrown;
using quorlex::test::ThrownBy;

namespace {

// Every row goes through three negative and two non-negative results. The expected code and text
// come from the failure record alone, so E_FAIL and E_OUTOFMEMORY must give the same exception for
// the same record.
TEST(PlugInFailures, NegativeResultsThrowTheCallsCodeAndText) {
    struct Case {
        // A reference, so the row checks the shared failure object itself and not a copy of it.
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
            // Only LM_exception is caught here. Another type would leave the loop and fail the
            // test, so the type is checked along with the code and text.
            try {
                CheckPlugInResult(failed, c.failure);
                // Reached only when the check returns normally. ADD_FAILURE records the miss
                // without leaving the test, so the remaining results and rows still run.
                ADD_FAILURE() << "no exception";
            } catch (const LM_exception &e) {
                EXPECT_EQ(e.ErrorCode(), c.code);
                EXPECT_EQ(std::string(e.what()), c.text);
            }
        }
        // S_FALSE is a success code that differs from S_OK, so a check written as "not S_OK" would
        // throw on the next line. The sign of the result must decide.
        EXPECT_NO_THROW(CheckPlugInResult(S_OK, c.failure));
        EXPECT_NO_THROW(CheckPlugInResult(S_FALSE, c.failure));
    }
}

// A plug-in's own LM_exception, built against the library's headers.
struct PlugInsOwnError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

TEST(PlugInFailures, WhatACallThrowsLeavesAsTheLibrarysExceptionWithTheCallsCode) {
    const struct {
        const char *name;
        std::function<HRESULT()> call;
        // What CallPlugIn should let out. ThrownBy reports {0, "no exception"} when nothing was
        // thrown, as in the last row.
        Thrown thrown;
    } cases[] = {
        {"a standard exception",
         []() -> HRESULT { throw std::runtime_error("disk on fire"); },
         {-502, "disk on fire"}},
        {"one of the plug-in's own kind",
         []() -> HRESULT { throw PlugInsOwnError("nope"); },
         {-502, "nope"}},
        {"a standard exception without text",
         []() -> HRESULT { throw std::runtime_error(""); },
         {-502, "AddWord"}},
        {"no standard exception", []() -> HRESULT { throw 42; }, {-502, "AddWord"}},
        // An LM_exception a plug-in throws never passes for one of the library's codes.
        {"the library's exception",
         []() -> HRESULT { throw LM_exception(-203, "long"); },
         {-502, "long"}},
        {"out of memory", []() -> HRESULT { throw std::bad_alloc(); }, {kErrorOutOfMemory, ""}},
        {"out of memory, told as the library's",
         []() -> HRESULT { throw LM_exception(kErrorOutOfMemory); },
         {kErrorOutOfMemory, ""}},
        {"none", [] { return E_FAIL; }, {0, "no exception"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // CallPlugIn translates exceptions but does not judge results: the row "none" returns
        // E_FAIL and still expects {0, "no exception"}. Judging the result is left to the caller
        // or to CallPlugInChecked.
        EXPECT_EQ(ThrownBy([&] { CallPlugIn(kPlugInUserDictionaryAddWord, c.call); }), c.thrown);
        // A failure whose result is ignored is ignored when thrown too, but for running out of
        // memory.
        const Thrown ignored =
            c.thrown.code == kErrorOutOfMemory ? c.thrown : Thrown{0, "no exception"};
        // The same callable runs a second time through the ignoring variant. "disk on fire" now
        // gives {0, "no exception"}, while both out-of-memory rows still give kErrorOutOfMemory.
        EXPECT_EQ(
            ThrownBy([&] { CallPlugInIgnoringFailure(kPlugInUserDictionaryAddWord, c.call); }),
            ignored);
    }
    // The result comes back unchanged, S_FALSE included. A caller that reads it as an answer would
    // lose that answer if it were flattened to S_OK.
    EXPECT_EQ(CallPlugIn(kPlugInIsWord, [] { return S_FALSE; }), S_FALSE);
    // The checked variant does both jobs: the E_FAIL that passed quietly through CallPlugIn above
    // is thrown here with the code and text of kPlugInIsWord.
    EXPECT_EQ(ThrownBy([] { CallPlugInChecked(kPlugInIsWord, [] { return E_FAIL; }); }),
              (Thrown{kErrorPlugInCall, "IsWord"}));
    EXPECT_EQ(ThrownBy([] { CallPlugInChecked(kPlugInIsWord, [] { return S_FALSE; }); }),
              (Thrown{0, "no exception"}));
}

} // namespace
