#pragma once
// MeridianLanguageTables: the built-in provider's process-wide language tables, one object
// that owns them all: the spelling languages by number and by locale name, filled once per
// process from the first provider's scan, and the installed orthography variants of base
// locale names (aliases), which every provider's scan adds to.
//
// Concurrency: Fill and AddAliases may run on any thread at once; each takes the lock of what
// it changes, for the change alone. Names and numbers never change once filled and are read
// without a lock. Aliases change only while a provider publishes its scan; their readers ask
// once the provider they use has scanned.

#include "core/LanguageAlias.h"

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quorlex {

// One dictionary file's word on the aliases: its language and that language's locale name
// split into base and variant.
struct MeridianAliasEntry {
    std::string base;
    std::string variant;
    unsigned short language = 0;

    bool operator==(const MeridianAliasEntry &o) const {
        return base == o.base && variant == o.variant && language == o.language;
    }
};

class MeridianLanguageTables {
public:
    // The process's tables.
    static MeridianLanguageTables &Get();

    MeridianLanguageTables(const MeridianLanguageTables &) = delete;
    MeridianLanguageTables &operator=(const MeridianLanguageTables &) = delete;

    bool IsFilled() const { return filled.load(std::memory_order_acquire); }
    // Fills the names and numbers from the spelling languages, unless they are filled already
    // (an empty list fills them too: the process then has no spelling language).
    void Fill(const std::vector<unsigned short> &spellingLanguages);
    // Adds the entries of one scan, in the order its files were found: a base gets the
    // variant of its first file that has one (other than "ORTH", which makes none); a later
    // file replaces it with a greater variant, or with none, which then stays.
    void AddAliases(const std::vector<MeridianAliasEntry> &entries);

    const std::map<unsigned short, std::string> &Names() const { return names; }
    const std::map<std::string, unsigned short> &Numbers() const { return numbers; }
    const LanguageAliasTable &Aliases() const { return aliases; }

private:
    MeridianLanguageTables() = default;

    // Guards the filling of names and numbers; filled is set once they are.
    std::mutex fillLock;
    std::atomic<bool> filled{false};
    std::map<unsigned short, std::string> names;
    std::map<std::string, unsigned short> numbers;
    // Guards changes of aliases.
    std::mutex aliasLock;
    LanguageAliasTable aliases;
};

} // namespace quorlex
