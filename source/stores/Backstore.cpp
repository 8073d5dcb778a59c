/*
 * Builds the bulk operations of a store from its virtual single-word calls, so a store that
 * overrides AddWord or RemoveWord changes these loops as well. The results of the single calls are
 * not looked at.
 */
#include "stores/Backstore.h"

#include "core/FileSystem.h"

namespace quorlex {

Backstore::Backstore(const FileURL &file, unsigned language, bool readOnly)
    : file(file), language(language), readOnly(readOnly) {}

Backstore::~Backstore() = default;

unsigned Backstore::AddWords(const std::set<LM_UniString> &words) {
    if (IsReadOnly())
        return 0;
    for (const LM_UniString &word : words)
        AddWord(word);
    return 0;
}

unsigned Backstore::AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                        std::set<LM_UniString> &out) {
    for (const LM_UniString &word : words)
        AddWord(word);
    GetWords(out);
    return 0;
}

unsigned Backstore::Clear() {
    LM_UniString word = First();
    while (!AtEnd()) {
        // The word is removed between First and Next, so a store's iteration must survive losing
        // the word it just returned.
        RemoveWord(word);
        word = Next();
    }
    return 0;
}

bool Backstore::DeleteFile() { return RemoveItem(GetFileURL()); }

FileURL Backstore::GetFileURL() const { return file; }

unsigned Backstore::AddWordPair(const LM_UniString &, const LM_UniString &) { return 0; }

} // namespace quorlex
