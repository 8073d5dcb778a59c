#pragma once
// LinguisticManager: the library's front door. A host makes one (or several) on the library's
// shared data folder and asks it for providers, languages, display names, per-language
// services and user dictionaries. The providers load once per process, at the first request
// that needs them.
//
// Operations that create or find providers, services and user dictionaries, and the
// usage-logging set-up, let only LM_exception out; the others let every exception through
// (GetLanguageName passes the display-name files' std::runtime_error on).
//
// Concurrency: several managers may exist at once and share the providers. A manager may be
// used from several threads; the services and dictionaries it hands out belong to the thread
// that asked for them (dictionaries live in that thread's user-dictionary sets).

#include "LM_Export.h"
#include "LM_FileSpecifier.h"
#include "LM_UniString.h"
#include "LM_UsageLogging.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace quorlex {

class IDictionary;
class IDictionarySet;
class IProvider;
class LM_LinguisticService;
class LinguisticManagerPrivate;

class LM_EXPORT LinguisticManager {
public:
    // On the default shared data folder (the system data folder + "Tavro" + "Linguistics" +
    // "10.0"). LM_exception(-1, "Can't find system application support folder!") when the
    // system names none.
    LinguisticManager();
    // On the shared data folder root; the first argument is not used.
    LinguisticManager(void *unused, const LM_FileSpec &root);
    // The same, with the host's own plug-in folder (its "Providers/Plugins2" is searched
    // before the shared data folder's).
    LinguisticManager(void *unused, const LM_FileSpec &root, const LM_FileSpec &plugInFolder);
    // Closes the usage-logging session. Providers, services and dictionaries stay.
    ~LinguisticManager();

    // Imports the legacy user dictionaries, creating the user-dictionary folder first when
    // createFolder is set. status: 0, or -450 (the folder cannot be made), -451 (nothing to
    // import), -452 (no Meridian data folder), -201 (a folder of an unknown language), -454 to
    // -456 (a clam file unreadable), or the code of an LM_exception met on the way. True for 0.
    bool MigrateUD(bool createFolder, short &status);
    // Reads one legacy clam file of the locale's language into a new word-list file. status:
    // -451 (no source), -457 (the destination exists), -458 (the destination was not made), the
    // import's codes above. Neither file changes on a failure before the words are read.
    bool MigrateCustomUD(const LM_FileSpec &source, const LM_FileSpec &destination,
                         const std::string &locale, short &status);

    // Sets up usage logging with the framework in libraryFolder and, once a session is open,
    // logs the product. LM_exception -250 (no key), -251 (no folder), -252 (the framework
    // cannot be loaded).
    void SetLumivaneInfo(const char *usageKey, const LM_FileSpec &libraryFolder,
                         LM_UniString productName, LM_UniString productVersion,
                         LM_UniString productLocale, const char *productA, const char *productB,
                         LM_SerializationState serializationState);
    void SetLumivaneInfo(const char *usageKey, const LM_FileSpec &libraryFolder,
                         LM_NoticeShownState noticeShownState, LM_UniString productName,
                         LM_UniString productVersion, LM_UniString productLocale,
                         const char *productA, const char *productB,
                         LM_SerializationState serializationState);

    // Removes the temporary folders of processes that no longer run, and this process's own.
    void DeleteTempFiles();

    // 6 and "12.0".
    int GetVersionInfo() const;
    LM_UniString GetVersionInfoFull() const;

    // The providers in priority order (the list follows providers loaded later, such as the
    // extended plug-ins another manager loaded). The list object lives as long as the manager.
    void GetProviderList(std::list<IProvider *> &out);
    std::list<IProvider *> &GetProviderList();
    // Adds the plug-ins of the shared data folder's "Providers/ExtendedPlugins2", once.
    void LoadExtendedPlugins();

    // The languages some provider offers for a service type (0 spelling, 1 hyphenation,
    // 2 thesaurus, 3 user dictionaries), number to locale name. The map object lives as long
    // as the manager.
    void GetLanguageIndexList(std::map<unsigned short, std::string> &out,
                              unsigned short serviceType);
    const std::map<unsigned short, std::string> &GetLanguageIndexList(unsigned short serviceType);

    // Values kept for the host.
    void SetKexProc(void *callback);
    void SetFlagQMX4_ExpatInited(bool inited);

    // The display name of a language (a locale name) in a user-interface locale.
    LM_UniString GetLanguageName(const std::string &language, const std::string &uiLocale);
    // The first provider in priority order that offers the language for the service type.
    // LM_exception(-201, "GetDefaultProvider") when none does, (-201, "Language Not Found")
    // for a language no provider knows.
    IProvider *GetDefaultProvider(const std::string &language, unsigned short serviceType);
    // The hyphen to show at a break for the language number: U+05BE for Hebrew, U+058A for
    // Armenian, nothing for the Indic languages, U+2010 for every other.
    LM_UniString GetPreferredHyphenString(unsigned short language);

    // A service of the provider (or, for null, of the default provider of spelling,
    // hyphenation or thesaurus) for a language, owned by the caller: ReleaseLinguisticService.
    // LM_exception(-201) when there is no provider or it serves nothing for the language.
    LM_LinguisticService *CreateLinguisticService(IProvider *provider, unsigned short language);
    LM_LinguisticService *CreateLinguisticService(IProvider *provider, const std::string &locale);
    void ReleaseLinguisticService(LM_LinguisticService *service);

    // The calling thread's user dictionaries of a language. LM_exception(-201,
    // "FindUserDictionarySetForLanguage") for an unknown language.
    IDictionarySet *FindUserDictionarySetForLanguage(unsigned short language);
    // A named user dictionary (the existing one of that name and language, or a new one), or
    // for named false a new temporary one; null for named true and an empty name.
    IDictionary *CreateUserDictionary(const LM_UniString &name, unsigned short language,
                                      bool named);
    // A user dictionary in a folder of the host's choice; null for an empty name or folder.
    IDictionary *CreateUserDictionary(const LM_FileSpec &folder, const LM_UniString &name,
                                      unsigned short language);
    // Takes the dictionary out of use and deletes it; its files stay unless it was temporary.
    void DeleteUserDictionary(IDictionary *dictionary);
    // A user dictionary over a word-list file, in use at once; close it with
    // CloseUserDictionary. The provider is not used.
    IDictionary *OpenUserDictionary(const LM_FileSpec &file, const LM_UniString &name,
                                    IProvider *provider, const std::string &locale, bool readOnly);
    // LM_exception(-6, "Illegal user dictionary closure") for a dictionary not opened.
    void CloseUserDictionary(IDictionary *dictionary);
    // Adds the dictionary's added words to the word-list file (made when missing; the words
    // already in it stay). LM_exception(-201) for a null dictionary or one that is no user
    // dictionary. The provider is not used.
    void ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &file, IProvider *provider);
    // A user dictionary over a word-list file whose words pass the word checks; null when the
    // file cannot be read or a word is refused.
    IDictionary *ImportUserDictionary(const LM_FileSpec &file, const LM_UniString &name,
                                      const std::string &locale);
    // Switches every user dictionary of every language on or off for the calling thread.
    void EnableAllLanguageUserDictionary(bool enable);
    // Adds a misspelling and its correction. LM_exception(-201) for a null dictionary or one
    // that is no user dictionary; the word checks' codes.
    void AddWordPair(IDictionary *dictionary, const LM_UniString &word,
                     const LM_UniString &replacement);
    // "txt": the extension of user word-list files.
    std::string UserDictionaryExtension();

private:
    LinguisticManager(const LinguisticManager &) = delete;
    LinguisticManager &operator=(const LinguisticManager &) = delete;

    // What every constructor does after making the private part: the process's temporary
    // folder, then the legacy import (its status ignored unless memory ran out).
    void Start();

    // Made by every constructor, deleted by the destructor (both out of line, where the type
    // is complete).
    std::unique_ptr<LinguisticManagerPrivate> d;
};

} // namespace quorlex
