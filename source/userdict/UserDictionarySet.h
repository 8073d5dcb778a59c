#pragma once
// UserDictionarySet: the user dictionaries of one language of one thread, in insertion order.
// It is built with one dictionary per name found in the user-dictionary folder and owns every
// dictionary inserted into it.
//
// Concurrency: a set belongs to one thread (DictionaryManager.h) and takes no lock.

#include "FileURL.h"
#include "core/OwningDictionarySet.h"

#include <memory>
#include <string>
#include <vector>

namespace quorlex {

class UserDictionary;

class UserDictionarySet : public OwningDictionarySet {
public:
    // A dictionary per name, in order; a name whose folders cannot be made is left out.
    UserDictionarySet(unsigned short language, const FileURL &folder,
                      const std::vector<std::string> &names);
    // Deletes every dictionary, without each of them searching the set.
    ~UserDictionarySet() override;

    // Makes the set the owner of a user dictionary; a null dictionary is not inserted.
    iterator Insert(iterator position, IDictionary *dictionary) override;
    // Inserts the dictionary at the end; the set owns it once it is in (the caller keeps it when
    // the insertion fails). The dictionary.
    UserDictionary *Adopt(std::unique_ptr<UserDictionary> &&dictionary);

    const FileURL &GetFolder() const { return folder; }

private:
    // Tells each user dictionary that its set is closing, then deletes them all.
    void Close();

    FileURL folder;
};

} // namespace quorlex
