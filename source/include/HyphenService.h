#pragma once
// A provider's hyphenation service.

#include "HyphenPoint.h"
#include "LM_Export.h"
#include "LM_UniString.h"
#include "LinguisticService.h"

#include <cstdint>
#include <vector>

namespace quorlex {

class IDictionarySet;
class IHyphenWord;

class LM_EXPORT HyphenService : public LinguisticService {
public:
    HyphenService(IProvider *provider, IDictionarySet *userDictionaries);
    ~HyphenService() override;

    // A new result owned by the caller.
    virtual IHyphenWord *Hyphenate(LM_UniString const &word) = 0;
    // Clears out and fills it with the word's points.
    virtual void GetHyphenationPoints(LM_UniString const &word, std::vector<HyphenPoint> &out) = 0;
    // An LM_DictUseType.
    virtual void SetDictionaryUsage(unsigned short usage) = 0;

    std::uint8_t GetHyphenFlag() const { return hyphenFlag; }
    void SetHyphenFlag(std::uint8_t flag) { hyphenFlag = flag; }

protected:
    IDictionarySet *userDictionaries; // the language's user dictionaries; not owned
    std::uint8_t hyphenFlag;          // kept for the host; no service reads it
    unsigned short dictionaryUse;     // LM_DictUseType
};

} // namespace quorlex
