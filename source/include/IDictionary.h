#pragma once
// One dictionary of a provider, or one user dictionary.

#include "LM_Export.h"
#include "LM_UniString.h"

namespace quorlex {

class IWordList;

class LM_EXPORT IDictionary {
public:
    IDictionary();
    virtual ~IDictionary();

    // The location as UTF-8; empty for placeholders.
    virtual const char *GetPath() = 0;
    virtual unsigned short GetDictionaryType() = 0;
    virtual unsigned short GetDictionarySubtype() = 0;
    // The LanguageIndex.
    virtual unsigned short GetLanguage() = 0;
    // The editable lists of a user dictionary, owned by it; null for other dictionaries.
    virtual IWordList *GetAddedWords() = 0;
    virtual IWordList *GetExcludedWords() = 0;
    virtual LM_UniString GetName() = 0;
    // Switches the dictionary on or off for spelling.
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual bool IsActive() = 0;
    // True for every dictionary except a writable user dictionary.
    virtual bool IsReadOnly() = 0;

private:
    IDictionary(const IDictionary &) = delete;
    IDictionary &operator=(const IDictionary &) = delete;
};

} // namespace quorlex
