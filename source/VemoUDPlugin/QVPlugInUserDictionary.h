#pragma once
// One word list (added or excluded words) of one user dictionary, held in the plug-in's own
// in-memory word table. One object is used by one thread at a time.

#include "VemoUDPlugin/PlugInIdentifiers.h"
#include "VemoUDPlugin/VemoUDEngine.h"
#include "plugin-api/PlugInObject.h"

#include <cstddef>
#include <memory>
#include <unordered_set>
#include <vector>

namespace QVUDPlugin {

class QVPlugInProvider;

class QVPlugInUserDictionary : public PlugInObject<IQVPUserDictionary> {
public:
    explicit QVPlugInUserDictionary(QVPlugInProvider *provider);
    ~QVPlugInUserDictionary() override;

    // Every operation answers with its result and lets no exception out: E_OUTOFMEMORY when
    // memory runs out, with the word lists as they were before the word that could not be
    // taken.
    HRESULT QueryInterface(CFUUIDBytes iid, void **out) override;
    // A new, empty word table; the locale and the path are not used (nothing is written).
    HRESULT Initialize(const char *locale, const char *path) override;
    HRESULT AddWord(UniChar *word) override;
    // Stops at the first word that cannot be added, with its failure.
    HRESULT AddWords(short count, UniChar **words) override;
    HRESULT EraseWord(UniChar *word) override;
    // Stored as one word: misspelling, the pair separator, correction.
    HRESULT AddWordPair(UniChar *misspelling, UniChar *correction) override;
    HRESULT EraseAllWords() override;
    // Do nothing.
    HRESULT AddHyphenPoint(UniChar *word, short position) override;
    HRESULT RemoveHyphenPoint(UniChar *word, short position) override;
    HRESULT ClearAllHyphens(UniChar *word) override;

    // The word table; null before Initialize.
    VemoUDEngine *getDictProvider() const { return engine.get(); }

private:
    struct TextHash {
        std::size_t operator()(const UniChar *text) const;
    };
    struct TextEqual {
        bool operator()(const UniChar *a, const UniChar *b) const;
    };

    typedef std::vector<OwnedPlugInString> RememberedWords;

    // Appends a copy of word to the remembered words; on a failure nothing changes.
    void Remember(const UniChar *word);
    // Drops the copy remembered last.
    void ForgetLast();
    // AddWord: remembers the word and adds it to the table; E_OUTOFMEMORY, with the word
    // neither remembered nor in the table, when the table cannot take it. Exceptions pass.
    HRESULT Add(const UniChar *word);
    // The first remembered copy holding the same units as word, or the end of the list.
    RememberedWords::iterator Find(const UniChar *word);

    // One copy (a plug-in string) of every word given, in the order given, so that
    // EraseAllWords can take them all out of the table.
    RememberedWords rememberedWords;
    // The same copies, for telling at once whether a word is remembered: a whole user list
    // handed over word by word must not cost a scan of the list per word.
    std::unordered_set<const UniChar *, TextHash, TextEqual> rememberedIndex;
    std::unique_ptr<VemoUDEngine> engine;
    // The provider that made the object; kept, never used, not counted.
    [[maybe_unused]] QVPlugInProvider *provider;
};

} // namespace QVUDPlugin
