#pragma once
// MeridianDictionary: one dictionary of the built-in provider: a lexicon (core, main or TRI)
// whose engine object it owns, a hyphenation pattern file, or a thesaurus with its phonetic
// data. Provider dictionaries are read-only; switching one on or off tells the calling
// thread's services of its language to rebuild their search paths.
//
// Concurrency: shared by every thread. Only the active flag changes after construction; it is
// atomic, and each switch notifies the switching thread's services.

#include "FileURL.h"
#include "IDictionary.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace quorlex {

class MerDictionaryBase;
class MeridianProvider;

// Dictionary types and subtypes of the provider's dictionaries.
constexpr unsigned short kMerDictionaryMain = 0;
constexpr unsigned short kMerDictionarySupplementary = 1;
constexpr unsigned short kMerSubtypeCore = 0;
constexpr unsigned short kMerSubtypeFull = 1;

class MeridianDictionary : public IDictionary {
public:
    MeridianDictionary(const FileURL &first, const FileURL &second, unsigned short language,
                       unsigned short type, unsigned short subtype);
    MeridianDictionary(const FileURL &first, unsigned short language, unsigned short type,
                       unsigned short subtype);
    // Owns the lexicon from then on.
    MeridianDictionary(std::unique_ptr<MerDictionaryBase> lexicon, unsigned short language,
                       unsigned short type, unsigned short subtype);
    ~MeridianDictionary() override;

    // The first file's path (empty for a lexicon).
    const char *GetPath() override;
    unsigned short GetDictionaryType() override;
    unsigned short GetDictionarySubtype() override;
    unsigned short GetLanguage() override;
    // Null: provider dictionaries have no editable lists.
    IWordList *GetAddedWords() override;
    IWordList *GetExcludedWords() override;
    // The display name, or the engine language's name.
    LM_UniString GetName() override;
    void Activate() override;
    void Deactivate() override;
    bool IsActive() override;
    bool IsReadOnly() override;

    MerDictionaryBase *GetLexicon() const { return lexicon.get(); }
    // Keeps the name unless it is null.
    void SetDisplayName(const char *name);
    const FileURL &GetFirstFile() const { return firstFile; }
    const FileURL &GetSecondFile() const { return secondFile; }
    // The provider whose set holds the dictionary, which tells the services of a switch.
    void SetOwner(MeridianProvider *provider) { owner = provider; }

private:
    // Tells the calling thread's dictionary service of the language, and through it the
    // services that listen, that the dictionaries changed.
    void NotifyChange();

    unsigned short type;
    unsigned short subtype;
    unsigned short language;
    std::atomic<bool> active;
    std::uint32_t engineLanguage;
    std::string displayName;
    FileURL firstFile;
    FileURL secondFile;
    std::unique_ptr<MerDictionaryBase> lexicon;
    MeridianProvider *owner = nullptr;
};

} // namespace quorlex
