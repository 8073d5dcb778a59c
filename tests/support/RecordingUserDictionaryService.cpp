/*
 * Turns each dictionary call into one line of text, and applies the calls that change words to an
 * in-memory map from list kind to words. The overrides go through Record before they touch the
 * map, so a call that is made to fail is listed in calls but leaves words as they were. Tests read
 * both fields directly and choose the failing operation through failOn.
 */
#include "support/RecordingUserDictionaryService.h"

#include "LM_exception.h"
#include "TextConversion.h"
#include "core/ErrorCodes.h"

namespace quorlex::test {

namespace {

std::string Utf8(const LM_UniString &word) { return UniCharsToUTF8String(word.c_str()); }

// Keeps the order of iteration: the words b, a in a vector give "b,a", while a set of the same
// words gives "a,b".
template <class Words> std::string Joined(const Words &list) {
    std::string joined;
    for (const LM_UniString &word : list)
        joined += (joined.empty() ? "" : ",") + Utf8(word);
    return joined;
}

} // namespace

RecordingUserDictionaryService::RecordingUserDictionaryService(DictionaryService *owner)
    : UserDictionaryService(owner) {}

RecordingUserDictionaryService::~RecordingUserDictionaryService() {
    if (deleted)
        *deleted = true;
}

// Looks the kind up with find, since operator[] would add an entry, which a const method cannot
// do.
std::set<std::string> RecordingUserDictionaryService::WordsOf(unsigned kind) const {
    auto found = words.find(kind);
    return found == words.end() ? std::set<std::string>() : found->second;
}

void RecordingUserDictionaryService::Record(const std::string &call) {
    calls.push_back(call);
    // failOn is matched as a prefix, so "AddWord" also stops AddWords, AddWordList and
    // AddWordPair. An empty failOn would match every line, hence the first test.
    if (!failOn.empty() && call.compare(0, failOn.size(), failOn) == 0)
        throw LM_exception(kErrorInternal, "recording copy fails on " + failOn);
}

void RecordingUserDictionaryService::Open(FileURL const &path, bool readOnly) {
    Record(std::string("Open") + (path.IsEmpty() ? "" : " " + path.GetPath()) +
           (readOnly ? " read-only" : ""));
}

void RecordingUserDictionaryService::Close() { Record("Close"); }

void RecordingUserDictionaryService::AddWords(std::vector<LM_UniString> const &list,
                                              unsigned kind) {
    Record("AddWords " + std::to_string(kind) + " " + Joined(list));
    for (const LM_UniString &word : list)
        words[kind].insert(Utf8(word));
}

void RecordingUserDictionaryService::AddWordList(std::set<LM_UniString> const &list,
                                                 unsigned kind) {
    Record("AddWordList " + std::to_string(kind) + " " + Joined(list));
    for (const LM_UniString &word : list)
        words[kind].insert(Utf8(word));
}

void RecordingUserDictionaryService::AddWord(LM_UniString const &word, unsigned kind) {
    Record("AddWord " + std::to_string(kind) + " " + Utf8(word));
    words[kind].insert(Utf8(word));
}

void RecordingUserDictionaryService::RemoveWord(LM_UniString const &word, unsigned kind) {
    Record("RemoveWord " + std::to_string(kind) + " " + Utf8(word));
    words[kind].erase(Utf8(word));
}

void RecordingUserDictionaryService::Clear(unsigned kind) {
    Record("Clear " + std::to_string(kind));
    words[kind].clear();
}

void RecordingUserDictionaryService::AddWordPair(LM_UniString const &misspelling,
                                                 LM_UniString const &correction) {
    Record("AddWordPair " + Utf8(misspelling) + " " + Utf8(correction));
    // Pairs are kept under kind 0. U+0001 joins the two parts into one entry, whereas the recorded
    // line separates them by a space.
    words[0].insert(Utf8(misspelling) + "\x01" + Utf8(correction));
}

} // namespace quorlex::test
