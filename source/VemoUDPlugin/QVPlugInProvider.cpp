/*
 * Makes the plug-in's service objects and keeps the on/off state of the spelling options.
 * QueryInterface leads through Serve, which creates a spell checker, hyphenator or user dictionary
 * and passes it to HandOut, or else offers the provider itself. The two property methods first let
 * PropertyNumber decide whether a name is known, then work on the set of enabled names.
 */
#include "VemoUDPlugin/QVPlugInProvider.h"

#include "VemoUDPlugin/QVPlugInHyphenation.h"
#include "VemoUDPlugin/QVPlugInSpellChecker.h"
#include "VemoUDPlugin/QVPlugInUserDictionary.h"
#include "VemoUDPlugin/ResultOf.h"

#include <cstring>

namespace QVUDPlugin {

namespace {

// The options the provider knows: every capability but the two Arabic ones.
constexpr unsigned short kProperties[] = {
    kQVPCapabilityIgnoreSingleCharacterWords, kQVPCapabilityIgnoreWordsAllUppercase,
    kQVPCapabilityIgnoreWordsWithNumbers,     kQVPCapabilityIgnoreRomanNumerals,
    kQVPCapabilityCaseSensitiveSpellCheck,    kQVPCapabilityIgnoreNumbers,
    kQVPCapabilityFindRepeatedWords,          kQVPCapabilityFindUncapitalizedStartOfSentence,
};

// PropertyNumber hands the result straight to strcmp, so each id in kProperties must have an entry
// in kQVPCapabilities.
const char *CapabilityName(unsigned short id) {
    for (const QVPCapability &capability : kQVPCapabilities)
        if (capability.id == id)
            return capability.name;
    return nullptr;
}

// A new object with its first reference, handed out.
template <class Object, class Interface> HRESULT HandOut(Object *object, void **out) {
    // The conversion comes before the pointer turns into void*, because the caller reads it back
    // as an Interface pointer and a base may lie at another address than the object.
    Interface *handed = object;
    handed->AddRef();
    *out = handed;
    return S_OK;
}

} // namespace

unsigned short QVPlugInProvider::PropertyNumber(const char *name) {
    if (!name)
        return kQVPCapabilityNone;
    for (unsigned short id : kProperties)
        if (std::strcmp(CapabilityName(id), name) == 0)
            return id;
    return kQVPCapabilityNone;
}

HRESULT QVPlugInProvider::QueryInterface(CFUUIDBytes iid, void **out) {
    return ResultOf([&] { return Serve(iid, out); });
}

// Clearing *out first means that a failed allocation further down leaves null there.
HRESULT QVPlugInProvider::Serve(CFUUIDBytes iid, void **out) {
    *out = nullptr;
    if (iid == IID_IQVPWordBasedSpellChecker)
        return HandOut<QVPlugInSpellChecker, IQVPWordBasedSpellChecker>(
            new QVPlugInSpellChecker(this), out);
    if (iid == IID_IQVPHyphenation)
        return HandOut<QVPlugInHyphenation, IQVPHyphenation>(new QVPlugInHyphenation(this), out);
    if (iid == IID_IQVPUserDictionary)
        return HandOut<QVPlugInUserDictionary, IQVPUserDictionary>(new QVPlugInUserDictionary(this),
                                                                   out);
    return ServeInterface(iid, IID_IQVPProvider, out);
}

HRESULT QVPlugInProvider::GetPropertyValue(const char *name, unsigned *value) {
    return ResultOf([&] {
        // This also refuses a null name, which must not reach count, where it would be made into a
        // std::string.
        if (PropertyNumber(name) == kQVPCapabilityNone)
            return E_FAIL;
        *value = enabledProperties.count(name) ? 1 : 0;
        return S_OK;
    });
}

HRESULT QVPlugInProvider::SetPropertyValue(const char *name, unsigned value) {
    return ResultOf([&] {
        if (PropertyNumber(name) == kQVPCapabilityNone)
            return E_FAIL;
        // Only a change of state has an effect, and any nonzero value means on. A known name
        // outside supportedProperties still gets S_OK, but stays off and reads back as 0.
        const bool enabled = enabledProperties.count(name) != 0;
        if (!enabled && value != 0) {
            if (supportedProperties.count(name))
                enabledProperties.insert(name);
        } else if (enabled && value == 0) {
            enabledProperties.erase(name);
        }
        return S_OK;
    });
}

} // namespace QVUDPlugin
