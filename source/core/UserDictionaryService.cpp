/*
 * Runs as a linguistic service on its owner's provider.
 */
#include "UserDictionaryService.h"

#include "DictionaryService.h"

namespace quorlex {

// A null owner is not dereferenced; the base then gets a null provider.
UserDictionaryService::UserDictionaryService(DictionaryService *owner_)
    : LinguisticService(owner_ ? owner_->GetProvider() : nullptr), owner(owner_) {}

UserDictionaryService::~UserDictionaryService() = default;

void UserDictionaryService::Reserved11() {}

void UserDictionaryService::Reserved12() {}

} // namespace quorlex
