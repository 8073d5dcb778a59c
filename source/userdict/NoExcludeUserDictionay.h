#pragma once
// NoExcludeUserDictionay: the product-name list, the names of the maker's products that every
// language accepts. It is the read-only file "Products.txt" of the shared data folder, always
// active, named "Tavro Products", with no excluded words of its own.
//
// Concurrency: as UserDictionary.

#include "userdict/UserDictionary.h"

namespace quorlex {

class NoExcludeUserDictionay : public UserDictionary {
public:
    NoExcludeUserDictionay(IDictionarySet *owner, const FileURL &file, bool readOnly);
    ~NoExcludeUserDictionay() override;

    // The list stays active.
    void Deactivate() override;
};

} // namespace quorlex
