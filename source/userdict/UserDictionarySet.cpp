#include "userdict/UserDictionarySet.h"

#include "userdict/UserDictionary.h"

#include <memory>

namespace quorlex {

UserDictionarySet::UserDictionarySet(unsigned short language_, const FileURL &folder_,
                                     const std::vector<std::string> &names)
    : OwningDictionarySet(language_), folder(folder_) {
    // When a later name fails otherwise, the base deletes the dictionaries made so far, having
    // emptied the set first, so that none of them searches it.
    for (const std::string &name : names) {
        try {
            Adopt(std::make_unique<UserDictionary>(this, folder, name, false));
        } catch (const UserDictionaryFolderError &) {
        }
    }
}

UserDictionarySet::~UserDictionarySet() { Close(); }

void UserDictionarySet::Close() {
    for (auto it = Begin(); it != End(); ++it) {
        if (UserDictionary *user = dynamic_cast<UserDictionary *>(*it))
            user->SetOwnerClosing();
    }
    DeleteAll();
}

UserDictionary *UserDictionarySet::Adopt(std::unique_ptr<UserDictionary> &&dictionary) {
    Insert(End(), dictionary.get());
    return dictionary.release();
}

IDictionarySet::iterator UserDictionarySet::Insert(iterator position, IDictionary *dictionary) {
    if (!dictionary)
        return position;
    if (UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary))
        user->SetOwner(this);
    return OwningDictionarySet::Insert(position, dictionary);
}

} // namespace quorlex
