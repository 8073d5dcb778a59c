#pragma once
// An engine-side copy of a user dictionary for tests: it records every call it receives, in
// order, as one line of text ("Open", "AddWordList 0 a,b", "AddWord 1 cat", ...), can be made
// to fail one operation, and keeps the words it holds per list kind, as a provider's copy
// would.

#include "UserDictionaryService.h"

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quorlex::test {

class RecordingUserDictionaryService : public UserDictionaryService {
public:
    explicit RecordingUserDictionaryService(DictionaryService *owner = nullptr);
    ~RecordingUserDictionaryService() override;

    void Open(FileURL const &path, bool readOnly) override;
    void Close() override;
    void AddWords(std::vector<LM_UniString> const &words, unsigned kind) override;
    void AddWordList(std::set<LM_UniString> const &words, unsigned kind) override;
    void AddWord(LM_UniString const &word, unsigned kind) override;
    void RemoveWord(LM_UniString const &word, unsigned kind) override;
    void Clear(unsigned kind) override;
    void AddWordPair(LM_UniString const &misspelling, LM_UniString const &correction) override;

    // Every call so far, in order.
    std::vector<std::string> calls;
    // The words of each kind, as UTF-8 (pairs as misspelling, U+0001, correction).
    std::map<unsigned, std::set<std::string>> words;
    // The words of one kind; none when the copy was given none.
    std::set<std::string> WordsOf(unsigned kind) const;
    // The operation (its name as recorded) that throws LM_exception(kErrorInternal) from now
    // on.
    std::string failOn;
    // Set when the copy is destroyed (the flag must outlive it).
    bool *deleted = nullptr;

private:
    void Record(const std::string &call);
};

} // namespace quorlex::test
