#pragma once
// The folders the library uses, all built from two roots: the system-wide data folder (shared
// dictionaries, plug-ins, display names) and the user's data folder (user dictionaries).
// On this platform the system root is the first entry of $XDG_DATA_DIRS (default
// /usr/local/share) and the user root is $XDG_DATA_HOME, else $HOME/.local/share.
// None of these functions creates a folder.

#include "FileURL.h"
#include "LM_Export.h"

namespace quorlex {

// Folder words of the library.
extern LM_EXPORT const char *const kMakerFolderName;              // "Tavro"
extern LM_EXPORT const char *const kLinguisticsFolderName;        // "Linguistics"
extern LM_EXPORT const char *const kRootVersionFolderName;        // "10.0"
extern LM_EXPORT const char *const kProvidersFolderName;          // "Providers"
extern LM_EXPORT const char *const kUserDictionariesFolderName;   // "UserDictionaries"
extern LM_EXPORT const char *const kLegacyDictionariesFolderName; // "Dictionaries"
extern LM_EXPORT const char *const kLanguageNames2FolderName;     // "LanguageNames2"
extern LM_EXPORT const char *const kLanguageNamesFolderName;      // "LanguageNames"
extern LM_EXPORT const char *const kCustomDictionaryFolderName;   // "Tavro Custom Dictionary"

// LM_exception(-1, "Can't find system application support folder!") when there is none.
LM_EXPORT FileURL GetSystemApplicationSupportFolder();
// LM_exception(-1, "Can't find user application support folder!") when there is none.
LM_EXPORT FileURL GetUserApplicationSupportFolder();
// System folder + "Tavro" + "Linguistics".
LM_EXPORT FileURL GetSystemLinguisticsFolder();
// The default shared data root: system linguistics folder + "10.0".
LM_EXPORT FileURL GetDefaultRootFolder();
// User folder + "Tavro" + "Linguistics" + "UserDictionaries" (or "Dictionaries" for false).
LM_EXPORT FileURL GetUserLinguisticsFolder(bool userDictionaries);
// root + "LanguageNames2" when preferNewer and it exists, else root + "LanguageNames".
LM_EXPORT FileURL GetLanguageNamesFolder(const FileURL &root, bool preferNewer);
// root + "Providers", then + name when one is given.
LM_EXPORT FileURL GetProvidersFolder(const FileURL &root, const char *name);

} // namespace quorlex
