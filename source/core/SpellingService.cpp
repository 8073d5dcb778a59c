#include "SpellingService.h"

#include "LM_DictUseType.h"

namespace quorlex {

SpellingService::SpellingService(IProvider *provider_, unsigned short language_)
    : LinguisticService(provider_), status(1), dictionaryUse(kDictUseMainAndUser),
      language(language_) {}

SpellingService::~SpellingService() = default;

bool SpellingService::CheckWord(LM_UniString const &word, bool *contextReset) {
    // Cleared first, so a caller's flag never keeps the value of an earlier check.
    if (contextReset)
        *contextReset = false;
    return IsWord(word);
}

unsigned SpellingService::GetStatus() { return status; }

void SpellingService::EnableCapability(unsigned short) {}

void SpellingService::DisableCapability(unsigned short) {}

bool SpellingService::IsCapabilityEnabled(unsigned short) { return false; }

void SpellingService::Reserved() {}

} // namespace quorlex
