#pragma once
// How the host turns a failed plug-in call into an LM_exception: one named failure per call,
// with its code and the text naming the step. Constant data and a pure check: safe from any
// thread. Host side only; plug-ins do not include it.

#include "LM_exception.h"
#include "plugin-api/PlugInTypes.h"

namespace quorlex {

// A plug-in call failed.
constexpr short kPlugInCallFailed = -501;
// A call of a plug-in's user-dictionary object failed.
constexpr short kPlugInUserDictionaryFailed = -502;
// A plug-in spell checker (or its dictionary usage) could not be set up.
constexpr short kPlugInSpellCheckerNotInitialised = -201;

struct PlugInFailure {
    short code;
    const char *text;
};

// The provider object could not be made: the bundle has no such type, or the factory or the
// object does not serve the interface.
inline constexpr PlugInFailure kPlugInTypeNotFound{kPlugInCallFailed, "type not found"};
inline constexpr PlugInFailure kPlugInIIDMismatch{kPlugInCallFailed, "IID does not match"};
// GetPropertyValue, SetPropertyValue.
inline constexpr PlugInFailure kPlugInGettingCapabilities{kPlugInCallFailed,
                                                          "getting capabilities"};
inline constexpr PlugInFailure kPlugInSettingCapability{kPlugInCallFailed, "setting capability"};
// QueryInterface for a service object.
inline constexpr PlugInFailure kPlugInCreatingSpellingService{kPlugInCallFailed,
                                                              "Creating spelling service"};
inline constexpr PlugInFailure kPlugInCreatingHyphenationService{kPlugInCallFailed,
                                                                 "Creating hyphenation service"};
inline constexpr PlugInFailure kPlugInCreatingThesaurusService{kPlugInCallFailed,
                                                               "Creating thesaurus service"};
inline constexpr PlugInFailure kPlugInUserDictionaryAdded{kPlugInUserDictionaryFailed,
                                                          "PlugIn UserDictionary Added"};
inline constexpr PlugInFailure kPlugInUserDictionaryExcluded{kPlugInUserDictionaryFailed,
                                                             "PlugIn UserDictionary Excluded"};
// The services' set-up calls.
inline constexpr PlugInFailure kPlugInInitSpellChecker{kPlugInSpellCheckerNotInitialised,
                                                       "InitNewSpellChecker"};
inline constexpr PlugInFailure kPlugInInitDictionaryUsage{kPlugInSpellCheckerNotInitialised,
                                                          "InitNewSpellChecker Dictionary Usage"};
inline constexpr PlugInFailure kPlugInInitHyphenation{kPlugInCallFailed, "PlugInHyphen"};
inline constexpr PlugInFailure kPlugInInitThesaurus{kPlugInCallFailed, "PlugInThesaurus"};
// The user-dictionary object's calls.
inline constexpr PlugInFailure kPlugInUserDictionaryOpen{kPlugInUserDictionaryFailed, "Open"};
inline constexpr PlugInFailure kPlugInUserDictionaryAddWords{kPlugInUserDictionaryFailed,
                                                             "AddWords"};
inline constexpr PlugInFailure kPlugInUserDictionaryAddWord{kPlugInUserDictionaryFailed, "AddWord"};
inline constexpr PlugInFailure kPlugInUserDictionaryEraseWord{kPlugInUserDictionaryFailed,
                                                              "EraseWord"};
inline constexpr PlugInFailure kPlugInUserDictionaryEraseAllWords{kPlugInUserDictionaryFailed,
                                                                  "EraseAllWords"};
inline constexpr PlugInFailure kPlugInUserDictionaryAddWordPair{kPlugInUserDictionaryFailed,
                                                                "InsertWordPair"};

// True for the results that count as success: S_OK and S_FALSE (every result that is not
// negative).
constexpr bool PlugInSucceeded(HRESULT result) { return result >= 0; }

// Throws the failure's LM_exception when the result is a failure.
inline void CheckPlugInResult(HRESULT result, const PlugInFailure &failure) {
    if (!PlugInSucceeded(result))
        throw LM_exception(failure.code, failure.text);
}

} // namespace quorlex
