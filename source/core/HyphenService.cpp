/*
 * Gives a hyphenation service its starting state: its provider, user dictionaries and two default
 * settings.
 */
#include "HyphenService.h"

namespace quorlex {

HyphenService::HyphenService(IProvider *provider_, IDictionarySet *userDictionaries_)
    : LinguisticService(provider_), userDictionaries(userDictionaries_), hyphenFlag(1),
      dictionaryUse(2) {}

HyphenService::~HyphenService() = default;

} // namespace quorlex
