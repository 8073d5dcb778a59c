#pragma once
// PlugInDictionary: the placeholder dictionary that stands for a plug-in's own dictionaries of
// one language (a plug-in keeps its dictionaries to itself). It never changes: any number of
// threads may read it.

#include "IDictionary.h"

namespace quorlex {

// The name every placeholder reports.
extern const char *const kPlugInPlaceholderName; // "<place holder>"

class PlugInDictionary : public IDictionary {
public:
    explicit PlugInDictionary(unsigned short language);
    ~PlugInDictionary() override;

    // An empty path.
    const char *GetPath() override;
    // 0 and 1.
    unsigned short GetDictionaryType() override;
    unsigned short GetDictionarySubtype() override;
    unsigned short GetLanguage() override;
    // Null: a placeholder has no editable lists.
    IWordList *GetAddedWords() override;
    IWordList *GetExcludedWords() override;
    // "<place holder>".
    LM_UniString GetName() override;
    // Nothing changes: a placeholder is always active.
    void Activate() override;
    void Deactivate() override;
    bool IsActive() override;
    // True.
    bool IsReadOnly() override;

private:
    unsigned short type = 0;
    unsigned short subtype = 1;
    unsigned short language;
    bool active = true;
};

} // namespace quorlex
