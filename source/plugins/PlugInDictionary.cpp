/*
 * Answers each IDictionary query with a fixed value, apart from the language given at
 * construction. Activate and Deactivate do nothing, so IsActive stays true, and callers have to
 * expect null from both word-list getters.
 */
#include "plugins/PlugInDictionary.h"

namespace quorlex {

const char *const kPlugInPlaceholderName = "<place holder>";

PlugInDictionary::PlugInDictionary(unsigned short language_) : language(language_) {}

PlugInDictionary::~PlugInDictionary() = default;

const char *PlugInDictionary::GetPath() { return ""; }

unsigned short PlugInDictionary::GetDictionaryType() { return type; }

unsigned short PlugInDictionary::GetDictionarySubtype() { return subtype; }

unsigned short PlugInDictionary::GetLanguage() { return language; }

IWordList *PlugInDictionary::GetAddedWords() { return nullptr; }

IWordList *PlugInDictionary::GetExcludedWords() { return nullptr; }

// Builds a new string on each call, so the caller gets its own object.
LM_UniString PlugInDictionary::GetName() { return LM_UniString(kPlugInPlaceholderName); }

void PlugInDictionary::Activate() {}

void PlugInDictionary::Deactivate() {}

bool PlugInDictionary::IsActive() { return active; }

bool PlugInDictionary::IsReadOnly() { return true; }

} // namespace quorlex
