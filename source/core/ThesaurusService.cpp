/*
 * Hands the given provider to the LinguisticService base, nothing more.
 */
#include "ThesaurusService.h"

namespace quorlex {

ThesaurusService::ThesaurusService(IProvider *provider_) : LinguisticService(provider_) {}

ThesaurusService::~ThesaurusService() = default;

} // namespace quorlex
