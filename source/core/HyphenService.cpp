/*
 * Starts a hyphenation service with hyphenFlag 1 and dictionaryUse kDictUseMainAndUser, handing
 * the provider to the LinguisticService base.
 */
#include "HyphenService.h"

#include "LM_DictUseType.h"

namespace quorlex {

HyphenService::HyphenService(IProvider *provider_, IDictionarySet *userDictionaries_)
    : LinguisticService(provider_), userDictionaries(userDictionaries_), hyphenFlag(1),
      dictionaryUse(kDictUseMainAndUser) {}

HyphenService::~HyphenService() = default;

} // namespace quorlex
