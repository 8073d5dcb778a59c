#pragma once
// UserDictionary: a named pair of word lists kept in plain files, the added words (with pairs
// of a misspelling and its correction) and the excluded words. A dictionary comes into being in
// one of five ways: found in the user-dictionary folder, created there by name, created in a
// folder the host chose, opened from one file, or temporary. Providers attach their
// engine-side copies (UserDictionaryService) to it, and every later change of its lists
// reaches them.
//
// Concurrency: a dictionary belongs to the thread whose set holds it (DictionaryManager.h) and
// takes no lock; the stores below it lock where they share a file.

#include "FileURL.h"
#include "IDictionary.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "core/LanguageFolderName.h"

#include <memory>
#include <string>
#include <vector>

namespace quorlex {

class Backstore;
class CustomWordList;
class IDictionarySet;
class UserDictionaryService;

// The dictionary types (GetDictionaryType) of the default user dictionary and of every other
// one, and the subtype (GetDictionarySubtype) of every user dictionary.
constexpr unsigned short kCustomDictionaryType = 0;
constexpr unsigned short kOtherDictionaryType = 1;
constexpr unsigned short kUserDictionarySubtype = 1;

// The name of the default user dictionary, the one of kCustomDictionaryType.
extern const char *const kCustomDictionaryName; // "Tavro Custom Dictionary"
// The name of the product-name list.
extern const char *const kProductsDictionaryName; // "Tavro Products"

// Thrown by a constructor when a folder of the dictionary cannot be made; the set skips that
// dictionary and the manager answers null.
class UserDictionaryFolderError : public LM_exception {
public:
    UserDictionaryFolderError();
};

// Whether the UTF-8 name can be a user dictionary's: one folder name (not empty, ".", "..", no
// "/" or NUL) without control characters (U+0001 to U+001F, U+007F to U+009F).
bool IsUserDictionaryName(const std::string &name);
// LM_exception(-104) for a name that is not.
void CheckUserDictionaryName(const std::string &name);

class UserDictionary : public IDictionary {
public:
    // Found in the user-dictionary folder: active; its folder is folder + name + language
    // folder, both made when missing; stores made when first asked for (shared).
    UserDictionary(IDictionarySet *owner, const FileURL &folder, const std::string &name,
                   bool readOnly);
    // Created there by name (zero-terminated UTF-16): as found, but inactive.
    UserDictionary(IDictionarySet *owner, const FileURL &folder, const unsigned short *name);
    // Created in a folder the host chose: inactive; private stores over "added.txt" and
    // "excluded.txt" of folder + name + language folder, made at once.
    UserDictionary(const FileURL &folder, const unsigned short *name, IDictionarySet *owner);
    // Opened from a file: in no set, inactive; the file itself holds the added words (private
    // store); the excluded list holds nothing and refuses edits.
    UserDictionary(const FileURL &file, const LM_UniString &name, unsigned short language,
                   bool readOnly);
    // Temporary: inactive, no name and no folder; both lists in new files of the process's
    // temporary folder, removed when the stores are released.
    UserDictionary(IDictionarySet *owner, unsigned short language);
    // Releases the lists, has each attached copy's provider forget it, and leaves its set.
    ~UserDictionary() override;

    const char *GetPath() override;
    unsigned short GetDictionaryType() override;
    unsigned short GetDictionarySubtype() override;
    unsigned short GetLanguage() override;
    IWordList *GetAddedWords() override;
    IWordList *GetExcludedWords() override;
    LM_UniString GetName() override;
    // Each switch tells the calling thread's cached dictionary services of the dictionary's
    // language, of every provider, that the user dictionaries changed; a switch to the state
    // that holds already tells nobody.
    void Activate() override;
    void Deactivate() override;
    bool IsActive() override;
    bool IsReadOnly() override;

    // The lists, each made with its store when first asked for; the dictionary owns them.
    CustomWordList *GetAddedList();
    CustomWordList *GetExcludedList();
    // Opens the copy, hands it every added word (kAddedWordList), makes it a listener, then
    // hands it every excluded word (kExcludedWordList). A copy that fails on the way is no
    // listener afterwards.
    void AttachService(UserDictionaryService *service);
    // Forgets the copy when it is attached.
    void DetachService(UserDictionaryService *service);
    // Forgets every attached copy at once, without telling their providers.
    void ForgetServices() { listeners.clear(); }

    // Adds a misspelling-correction pair to the dictionary's added words after the pair checks
    // (WordChecks.h). LM_exception(-201) when the dictionary is no user dictionary.
    static void AddWordPair(IDictionary *dictionary, const LM_UniString &misspelling,
                            const LM_UniString &correction);

    bool IsTemporary() const { return temporary; }
    // Whether a provider's copy should keep the added words in a file of its own: every
    // dictionary but a temporary one.
    bool IsFileBacked() const { return !temporary; }
    IDictionarySet *GetOwner() const { return owner; }
    void SetOwner(IDictionarySet *set) { owner = set; }
    // Set by the owning set just before it deletes the dictionary, which then leaves the set
    // alone.
    void SetOwnerClosing() { ownerClosing = true; }
    const std::vector<UserDictionaryService *> &GetListeners() const { return listeners; }

protected:
    // The product-name list (NoExcludeUserDictionay).
    UserDictionary(IDictionarySet *owner, const FileURL &file, bool readOnly);

private:
    void InitNamed(const std::string &name);
    void MakeFolders(const std::string &name);
    // The added list of a dictionary of one file (fileOnly): a private store over the file.
    void MakeFileList();
    void MakePrivateLists(const FileURL &added, const FileURL &excluded);
    void TellCachedServices();
    // Destroys the lists with their stores; a temporary dictionary's files go with them.
    void ReleaseLists();

    IDictionarySet *owner = nullptr;
    unsigned short language = kLanguageUnknown;
    bool active = false;
    bool readOnly = false;
    bool temporary = false;
    FileURL folder;
    LM_UniString name;
    unsigned short type = kOtherDictionaryType;
    // Only the file of the dictionary, no excluded words (opened from a file, product list).
    bool fileOnly = false;
    bool ownerClosing = false;
    // Before the lists: their stores tell these copies.
    std::vector<UserDictionaryService *> listeners;
    std::unique_ptr<CustomWordList> addedList;
    std::unique_ptr<CustomWordList> excludedList;
};

} // namespace quorlex
