#pragma once
// How the host turns a failed plug-in call into an LM_exception: one named failure per call,
// with its code and the text naming the step. Constant data and a pure check: safe from any
// thread. Host side only; plug-ins do not include it.

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "plugin-api/PlugInTypes.h"

namespace quorlex {

struct PlugInFailure {
    short code;
    const char *text;
};

// The provider object could not be made: the bundle has no such type, or the factory or the
// object does not serve the interface.
inline constexpr PlugInFailure kPlugInTypeNotFound{kErrorPlugInCall, "type not found"};
inline constexpr PlugInFailure kPlugInIIDMismatch{kErrorPlugInCall, "IID does not match"};
// GetPropertyValue, SetPropertyValue.
inline constexpr PlugInFailure kPlugInGettingCapabilities{kErrorPlugInCall, "getting capabilities"};
inline constexpr PlugInFailure kPlugInSettingCapability{kErrorPlugInCall, "setting capability"};
// QueryInterface for a service object.
inline constexpr PlugInFailure kPlugInCreatingSpellingService{kErrorPlugInCall,
                                                              "Creating spelling service"};
inline constexpr PlugInFailure kPlugInCreatingHyphenationService{kErrorPlugInCall,
                                                                 "Creating hyphenation service"};
inline constexpr PlugInFailure kPlugInCreatingThesaurusService{kErrorPlugInCall,
                                                               "Creating thesaurus service"};
inline constexpr PlugInFailure kPlugInUserDictionaryAdded{kErrorPlugInUserDictionary,
                                                          "PlugIn UserDictionary Added"};
inline constexpr PlugInFailure kPlugInUserDictionaryExcluded{kErrorPlugInUserDictionary,
                                                             "PlugIn UserDictionary Excluded"};
// The services' set-up calls.
inline constexpr PlugInFailure kPlugInInitSpellChecker{kErrorNotAvailable, "InitNewSpellChecker"};
inline constexpr PlugInFailure kPlugInInitDictionaryUsage{kErrorNotAvailable,
                                                          "InitNewSpellChecker Dictionary Usage"};
inline constexpr PlugInFailure kPlugInInitHyphenation{kErrorPlugInCall, "PlugInHyphen"};
inline constexpr PlugInFailure kPlugInInitThesaurus{kErrorPlugInCall, "PlugInThesaurus"};
// The user-dictionary object's calls.
inline constexpr PlugInFailure kPlugInUserDictionaryOpen{kErrorPlugInUserDictionary, "Open"};
inline constexpr PlugInFailure kPlugInUserDictionaryAddWords{kErrorPlugInUserDictionary,
                                                             "AddWords"};
inline constexpr PlugInFailure kPlugInUserDictionaryAddWord{kErrorPlugInUserDictionary, "AddWord"};
inline constexpr PlugInFailure kPlugInUserDictionaryEraseWord{kErrorPlugInUserDictionary,
                                                              "EraseWord"};
inline constexpr PlugInFailure kPlugInUserDictionaryEraseAllWords{kErrorPlugInUserDictionary,
                                                                  "EraseAllWords"};
inline constexpr PlugInFailure kPlugInUserDictionaryAddWordPair{kErrorPlugInUserDictionary,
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
