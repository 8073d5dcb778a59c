#pragma once
// The demonstration plug-in's provider object: it hands out spell checkers over Hunspell and
// hyphenators over libhyphen, and keeps three spelling options that its checkers apply. The
// contract lets any thread call a provider object at any time: the options are atomic flags,
// and QueryInterface makes a new, independent object on every call.

#include "plugin-api/PlugInObject.h"

#include <atomic>

namespace hunspell_demo {

class DemoProvider : public PlugInObject<IQVPProvider> {
public:
    // Serves IID_IQVPWordBasedSpellChecker and IID_IQVPHyphenation with new objects, and itself.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // The options of kQVPCapabilities: 1 "IgnoreSingleCharacterWords", 2
    // "IgnoreWordsAllUppercase", 3 "IgnoreWordsWithNumbers" are applied; the others are kept and
    // read back. An unknown name fails with E_FAIL.
    HRESULT GetPropertyValue(const char *name, unsigned *value) override;
    HRESULT SetPropertyValue(const char *name, unsigned value) override;

    bool IsOn(unsigned short capability) const;

private:
    std::atomic<bool> options[kQVPCapabilityEnd] = {}; // by id
};

} // namespace hunspell_demo
