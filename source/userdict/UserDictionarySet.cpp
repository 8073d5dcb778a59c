/*
 * Keeps an ordered list of dictionary pointers and deletes what is still in it when the set dies.
 * A dictionary leaves its set when it is destroyed, so each path that deletes the whole list first
 * marks the user dictionaries as closing, which stops them from calling back into the list.
 */
#include "userdict/UserDictionarySet.h"

#include "userdict/UserDictionary.h"

namespace quorlex {

UserDictionarySet::UserDictionarySet(unsigned short language_, const FileURL &folder_,
                                     const std::vector<std::string> &names)
    : language(language_), folder(folder_) {
    // A destructor does not run for an object whose constructor throws, so the dictionaries made
    // so far are deleted here.
    try {
        for (const std::string &name : names) {
            try {
                dictionaries.push_back(new UserDictionary(this, folder, name, false));
            } catch (const UserDictionaryFolderError &) {
            }
        }
    } catch (...) {
        for (IDictionary *dictionary : dictionaries) {
            if (UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary))
                user->SetOwnerClosing();
            delete dictionary;
        }
        throw;
    }
}

UserDictionarySet::~UserDictionarySet() {
    std::list<IDictionary *> deleting;
    // Emptied first, so the member list holds no pointer to a dictionary being deleted.
    deleting.swap(dictionaries);
    for (IDictionary *dictionary : deleting) {
        if (UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary))
            user->SetOwnerClosing();
        delete dictionary;
    }
}

IDictionarySet::iterator UserDictionarySet::Begin() { return dictionaries.begin(); }

IDictionarySet::iterator UserDictionarySet::End() { return dictionaries.end(); }

unsigned short UserDictionarySet::GetLanguage() { return language; }

std::size_t UserDictionarySet::Size() { return dictionaries.size(); }

// A pointer may be in the list only once, since the destructor deletes each element.
IDictionarySet::iterator UserDictionarySet::Insert(iterator position, IDictionary *dictionary) {
    if (!dictionary)
        return position;
    if (UserDictionary *user = dynamic_cast<UserDictionary *>(dictionary))
        user->SetOwner(this);
    return dictionaries.insert(position, dictionary);
}

// Unlinks the pointer without deleting the dictionary; an unknown pointer changes nothing.
void UserDictionarySet::Remove(IDictionary *const &dictionary) {
    // The argument may refer into the list itself: keep the pointer before removing.
    IDictionary *const removing = dictionary;
    dictionaries.remove(removing);
}

} // namespace quorlex
