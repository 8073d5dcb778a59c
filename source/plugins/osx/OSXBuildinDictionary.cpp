/*
 * Answers the dictionary interface with fixed values, except for the language, which the
 * constructor stores. Activate is empty and Deactivate throws without changing anything, so active
 * keeps its initial true for the object's whole life.
 */
#include "plugins/osx/OSXBuildinDictionary.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"

namespace quorlex {

OSXBuildinDictionary::OSXBuildinDictionary(unsigned short, unsigned short language_)
    : language(language_) {}

OSXBuildinDictionary::~OSXBuildinDictionary() = default;

// The pointer stays valid as long as the object lives, since path is not changed after
// construction.
const char *OSXBuildinDictionary::GetPath() { return path.c_str(); }

unsigned short OSXBuildinDictionary::GetDictionaryType() { return 0; }

unsigned short OSXBuildinDictionary::GetDictionarySubtype() { return 1; }

unsigned short OSXBuildinDictionary::GetLanguage() { return language; }

IWordList *OSXBuildinDictionary::GetAddedWords() { return nullptr; }

IWordList *OSXBuildinDictionary::GetExcludedWords() { return nullptr; }

LM_UniString OSXBuildinDictionary::GetName() { return LM_UniString(L"unknown"); }

void OSXBuildinDictionary::Activate() {}

void OSXBuildinDictionary::Deactivate() { throw LM_exception(kErrorIllegalClosure); }

bool OSXBuildinDictionary::IsActive() { return active; }

bool OSXBuildinDictionary::IsReadOnly() { return true; }

} // namespace quorlex
