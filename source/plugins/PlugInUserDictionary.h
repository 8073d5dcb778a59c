#pragma once
// PlugInUserDictionary: a plug-in provider's engine-side copy of one user dictionary, two
// user-dictionary objects of the plug-in (one for the added words, one for the excluded words)
// fed with every change of the dictionary. Belongs to its dictionary service and its thread.

#include "UserDictionaryService.h"
#include "plugin-api/PlugInInterfaces.h"
#include "userdict/DistributedStore.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace quorlex {

// The most words one AddWords call hands over: its count is a signed 16-bit value.
constexpr std::size_t kMaxWordsPerAddWords = 32767;

class PlugInUserDictionary : public UserDictionaryService {
public:
    // locale is the owner's own field (not a copy), valid while the owner lives.
    PlugInUserDictionary(DictionaryService *owner, boost::intrusive_ptr<IQVPUserDictionary> added,
                         boost::intrusive_ptr<IQVPUserDictionary> excluded,
                         std::string const *locale);
    // Removes the scratch files that were named.
    ~PlugInUserDictionary() override;

    // Names a scratch file for each object and initialises it with the locale and the file;
    // LM_exception(-502, "Open") when the plug-in refuses. The arguments are not used.
    void Open(FileURL const &path, bool readOnly) override;
    void Close() override;
    // Hands the words over in calls of at most kMaxWordsPerAddWords words, so that a list of
    // any length reaches the plug-in whole; -502 "AddWords" when one fails.
    void AddWords(std::vector<LM_UniString> const &words, unsigned kind) override;
    void AddWordList(std::set<LM_UniString> const &words, unsigned kind) override;
    // -502 "AddWord", "EraseWord", "EraseAllWords", "InsertWordPair" when the plug-in refuses;
    // -502 "Wrong Wordlist" for a kind that is no word list.
    void AddWord(LM_UniString const &word, unsigned kind) override;
    void RemoveWord(LM_UniString const &word, unsigned kind) override;
    void Clear(unsigned kind) override;
    // Always the added-words object.
    void AddWordPair(LM_UniString const &misspelling, LM_UniString const &correction) override;

    const boost::intrusive_ptr<IQVPUserDictionary> &GetAddedObject() const { return added; }
    const boost::intrusive_ptr<IQVPUserDictionary> &GetExcludedObject() const { return excluded; }

private:
    IQVPUserDictionary *ObjectOf(unsigned kind) const;

    boost::intrusive_ptr<IQVPUserDictionary> added;
    boost::intrusive_ptr<IQVPUserDictionary> excluded;
    std::string const *locale;
    FileURL addedScratchFile;    // empty until named
    FileURL excludedScratchFile; // empty until named
    bool scratchFilesNamed = false;
};

} // namespace quorlex
