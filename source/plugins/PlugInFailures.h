#pragma once
// How the host turns a failed plug-in call into an LM_exception: one named failure per call,
// with its code and the text naming the step, for a failure the plug-in reports through its
// result and for one it throws. Constant data and plain functions: safe from any thread. Host
// side only; plug-ins do not include it.

#include "LM_exception.h"
#include "core/DropFailure.h"
#include "core/ErrorCodes.h"
#include "core/LetOnlyLMExceptions.h"
#include "plugin-api/PlugInTypes.h"

#include <utility>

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
// The calls whose failed result the host answers without an exception (a word not accepted, no
// suggestions, points or meanings, a cut not made, a result ignored): what they throw still
// leaves as the library's exception, with these.
inline constexpr PlugInFailure kPlugInIsWord{kErrorPlugInCall, "IsWord"};
inline constexpr PlugInFailure kPlugInSuggestions{kErrorPlugInCall, "GetSuggestionList"};
inline constexpr PlugInFailure kPlugInHyphenationPoints{kErrorPlugInCall, "GetHyphenationPoints"};
inline constexpr PlugInFailure kPlugInCutWord{kErrorPlugInCall, "CutWord"};
inline constexpr PlugInFailure kPlugInLookup{kErrorPlugInCall, "Lookup"};
inline constexpr PlugInFailure kPlugInSearchPath{kErrorPlugInCall, "ReInitialiseSearchPath"};
inline constexpr PlugInFailure kPlugInSetContext{kErrorPlugInCall, "SetContext"};
inline constexpr PlugInFailure kPlugInSetDictionaryUsage{kErrorPlugInCall, "SetDictionaryUsage"};

// True for the results that count as success: S_OK and S_FALSE (every result that is not
// negative).
constexpr bool PlugInSucceeded(HRESULT result) { return result >= 0; }

// Throws the failure's LM_exception when the result is a failure.
inline void CheckPlugInResult(HRESULT result, const PlugInFailure &failure) {
    if (!PlugInSucceeded(result))
        throw LM_exception(failure.code, failure.text);
}

// Makes one call into the plug-in (or a few that belong together, none of the library's own
// code among them) and returns what it returns. Whatever it throws leaves as LM_exception with
// the failure's code and the exception's text (the failure's text when it has none); running
// out of memory as LM_exception(-2).
template <class Call> decltype(auto) CallPlugIn(const PlugInFailure &failure, Call &&call) {
    return CallAcross(failure.code, failure.text, std::forward<Call>(call));
}

// The same for a call whose result the host ignores: a failure, returned or thrown, changes
// nothing, but running out of memory still leaves as LM_exception(-2).
template <class Call> void CallPlugInIgnoringFailure(const PlugInFailure &failure, Call &&call) {
    DropFailure([&] { CallPlugIn(failure, std::forward<Call>(call)); });
}

// Makes the call and throws the failure's LM_exception when its result is a failure.
template <class Call> void CallPlugInChecked(const PlugInFailure &failure, Call &&call) {
    CheckPlugInResult(CallPlugIn(failure, std::forward<Call>(call)), failure);
}

} // namespace quorlex
