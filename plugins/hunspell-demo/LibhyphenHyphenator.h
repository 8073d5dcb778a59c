#pragma once
// A hyphenator of the demonstration plug-in: Debian's libhyphen patterns of its locale, used by
// one host hyphenation service on one thread (CutWord may come later, from a host result).

#include "plugin-api/PlugInObject.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

struct _HyphenDict;

namespace hunspell_demo {

class DemoProvider;

class LibhyphenHyphenator : public PlugInObject<IQVPHyphenation> {
public:
    explicit LibhyphenHyphenator(DemoProvider *provider);
    ~LibhyphenHyphenator() override;

    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // Loads the locale's patterns; E_FAIL when Debian has none for it.
    HRESULT InitHyphenation(const char *locale) override;
    // The word's breaks, in increasing position, within the patterns' left and right minimums.
    HRESULT GetHyphenationPoints(const UniChar *word, unsigned length,
                                 IEnumHyphenationPoint **out) override;
    // A plain split after the point's position.
    HRESULT CutWord(const UniChar *word, unsigned length, QVHyphenationPoint *point,
                    UniChar **prefix, UniChar **suffix) override;
    HRESULT ReInitialiseSearchPath(IQVPUserDictionary **added, unsigned addedCount,
                                   IQVPUserDictionary **excluded, unsigned excludedCount) override;
    HRESULT SetDictionaryUsage(LM_DictUseType usage) override;

private:
    struct PatternsFree {
        void operator()(_HyphenDict *loaded) const;
    };

    boost::intrusive_ptr<DemoProvider> provider;
    std::unique_ptr<_HyphenDict, PatternsFree> patterns; // null until InitHyphenation
};

} // namespace hunspell_demo
