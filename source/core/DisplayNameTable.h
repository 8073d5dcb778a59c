#pragma once
// Localised language and provider names read from the display-name files
// "DisplayLanguageNames.<locale>.txt" of the display-name folder.

#include "FileURL.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace quorlex {

// What a display name names.
enum DisplayNameKind : unsigned {
    kDisplayNameOfLanguage = 0,
    kDisplayNameOfProvider = 1,
};

class DisplayNameTable {
public:
    typedef std::basic_string<unsigned short> Name;
    typedef std::map<std::string, Name> NameMap;

    // Loads the second fallback map from localeB's file (when localeB is given) and the first
    // from localeA's file (when given and different from localeB). Missing files leave their
    // map empty; a broken file throws std::runtime_error.
    DisplayNameTable(const FileURL &folder, const char *localeA, const char *localeB);
    ~DisplayNameTable();

    DisplayNameTable(const DisplayNameTable &) = delete;
    DisplayNameTable &operator=(const DisplayNameTable &) = delete;

    // The display name of a language or a provider code (a DisplayNameKind) in the
    // user-interface locale, falling back to the two fixed locales and then to the code.
    Name Lookup(const char *code, const char *uiLocale, unsigned kind);

    // The map of one locale's file, or null when the file does not exist, cannot be opened,
    // or the locale names no file of the folder (it contains '/'). A broken file throws.
    static std::unique_ptr<NameMap> LoadFile(const FileURL &folder, const std::string &locale);

    // Reads the entries of a display-name file's bytes into names (the first value of a key
    // stays). Throws std::runtime_error with "Unsupported encoding", "Syntax error",
    // "Double-quotation mark expected" or "Missing equal sign"; entries read before the bad
    // line are left in names.
    static void ParseNames(const unsigned char *bytes, std::size_t size, NameMap &names);

    // "DisplayLanguageNames." + locale + ".txt".
    static std::string FileName(const std::string &locale);

private:
    FileURL folder_;
    // Guards the maps and the stored locales: one table serves every thread.
    std::mutex mapsLock_;
    std::unique_ptr<NameMap> uiMap_;
    std::unique_ptr<NameMap> fallbackA_;
    std::unique_ptr<NameMap> fallbackB_;
    std::string uiLocale_;
    std::string fallbackLocaleA_;
    std::string fallbackLocaleB_;
};

} // namespace quorlex
