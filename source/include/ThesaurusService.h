#pragma once
// A provider's thesaurus service.

#include "LM_Export.h"
#include "LM_UniString.h"
#include "LinguisticService.h"

#include <vector>

namespace quorlex {

class IThesaurusWord;

class LM_EXPORT ThesaurusService : public LinguisticService {
public:
    explicit ThesaurusService(IProvider *provider);
    ~ThesaurusService() override;

    // A new result owned by the caller; null when the word has no meanings.
    virtual IThesaurusWord *LookUp(LM_UniString const &word) = 0;
    // Words near the given one that have thesaurus entries.
    virtual void GetSuggestions(LM_UniString const &word, std::vector<LM_UniString> &out) = 0;
};

} // namespace quorlex
