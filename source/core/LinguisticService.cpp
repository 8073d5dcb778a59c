/*
 * Keeps the provider it is given and does nothing in its handler for dictionary changes.
 */
#include "LinguisticService.h"

namespace quorlex {

LinguisticService::LinguisticService(IProvider *provider_) : provider(provider_) {}

LinguisticService::~LinguisticService() = default;

void LinguisticService::OnDictionaryChanged(DictionaryService *, unsigned const &) {}

} // namespace quorlex
