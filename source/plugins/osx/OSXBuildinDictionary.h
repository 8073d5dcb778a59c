#pragma once
// OSXBuildinDictionary: stands for the operating system's own dictionary of a language. It is
// always active and read-only, has no path and no word lists a host could edit. Nothing in it
// changes after construction; any thread may read it.

#include "IDictionary.h"

#include <string>

namespace quorlex {

class OSXBuildinDictionary : public IDictionary {
public:
    // The type is not kept.
    OSXBuildinDictionary(unsigned short type, unsigned short language);
    ~OSXBuildinDictionary() override;

    // The empty path.
    const char *GetPath() override;
    // 0 and 1.
    unsigned short GetDictionaryType() override;
    unsigned short GetDictionarySubtype() override;
    unsigned short GetLanguage() override;
    // Null: the system dictionary has no lists of its own to edit.
    IWordList *GetAddedWords() override;
    IWordList *GetExcludedWords() override;
    // "unknown".
    LM_UniString GetName() override;
    // Does nothing: the dictionary is always on.
    void Activate() override;
    // LM_exception(-6): the system dictionary cannot be switched off.
    void Deactivate() override;
    bool IsActive() override;
    // True.
    bool IsReadOnly() override;

private:
    unsigned short language;
    bool active = true;
    std::string path;
};

} // namespace quorlex
