/*
 * Builds the folder URLs under which shared and per-user linguistic data are looked up. The two
 * base folders come from the platform layer, and a failed lookup there ends in an LM_exception
 * with kErrorInternal. The other functions append fixed components to such a base or to a root the
 * caller passes in. Apart from the platform's lookups, only GetLanguageNamesFolder checks the
 * disk, so a returned URL does not prove that its folder exists.
 */
#include "LibraryFolders.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "platform/DataFolders.h"

namespace quorlex {

const char *const kMakerFolderName = "Tavro";
const char *const kLinguisticsFolderName = "Linguistics";
const char *const kRootVersionFolderName = "10.0";
const char *const kProvidersFolderName = "Providers";
const char *const kUserDictionariesFolderName = "UserDictionaries";
const char *const kLegacyDictionariesFolderName = "Dictionaries";
const char *const kLanguageNames2FolderName = "LanguageNames2";
const char *const kLanguageNamesFolderName = "LanguageNames";
const char *const kCustomDictionaryFolderName = "Tavro Custom Dictionary";

FileURL GetSystemApplicationSupportFolder() {
    std::string path;
    if (!platform::GetSystemDataFolder(path))
        throw LM_exception(kErrorInternal, "Can't find system application support folder!");
    return FileURL(path);
}

FileURL GetUserApplicationSupportFolder() {
    std::string path;
    if (!platform::GetUserDataFolder(path))
        throw LM_exception(kErrorInternal, "Can't find user application support folder!");
    return FileURL(path);
}

FileURL GetSystemLinguisticsFolder() {
    FileURL folder = GetSystemApplicationSupportFolder();
    folder.AppendPathComponent(kMakerFolderName);
    folder.AppendPathComponent(kLinguisticsFolderName);
    return folder;
}

FileURL GetDefaultRootFolder() {
    // The first system data folder that holds the shared data, so that a library installed
    // under another prefix finds its dictionaries once that prefix's share folder is listed.
    std::string path;
    // The lookup tests the relative path "Tavro/Linguistics/10.0", while path receives the base
    // folder, so the same three components are appended again below. Both spellings must stay in
    // step.
    const std::string root =
        std::string(kMakerFolderName) + "/" + kLinguisticsFolderName + "/" + kRootVersionFolderName;
    if (!platform::GetSystemDataFolder(path, root))
        throw LM_exception(kErrorInternal, "Can't find system application support folder!");
    FileURL folder(path);
    folder.AppendPathComponent(kMakerFolderName);
    folder.AppendPathComponent(kLinguisticsFolderName);
    folder.AppendPathComponent(kRootVersionFolderName);
    return folder;
}

FileURL GetUserLinguisticsFolder(bool userDictionaries) {
    FileURL folder = GetUserApplicationSupportFolder();
    folder.AppendPathComponent(kMakerFolderName);
    folder.AppendPathComponent(kLinguisticsFolderName);
    // With true the result ends in Tavro/Linguistics/UserDictionaries, with false in
    // Tavro/Linguistics/Dictionaries.
    folder.AppendPathComponent(userDictionaries ? kUserDictionariesFolderName
                                                : kLegacyDictionariesFolderName);
    return folder;
}

FileURL GetLanguageNamesFolder(const FileURL &root, bool preferNewer) {
    if (preferNewer) {
        // LanguageNames2 wins only when it exists; the LanguageNames fallback is returned
        // unchecked.
        FileURL newer(root, kLanguageNames2FolderName);
        if (FileExists(newer))
            return newer;
    }
    return FileURL(root, kLanguageNamesFolderName);
}

FileURL GetProvidersFolder(const FileURL &root, const char *name) {
    FileURL folder(root, kProvidersFolderName);
    // A null or empty name yields the Providers folder itself.
    if (name && *name)
        folder.AppendPathComponent(name);
    return folder;
}

} // namespace quorlex
