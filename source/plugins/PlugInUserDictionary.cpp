/*
 * Keeps two plug-in dictionary objects, one for added and one for excluded words, in step with a
 * user dictionary. Open gives each object the locale and its own scratch file. After that, the
 * word kind passed to a change picks the object through ObjectOf. Words are copied into writable,
 * 0-ended UTF-16 buffers that live only for the call. CallPlugInChecked turns a refusal into an
 * exception, and the destructor removes the scratch files.
 */
#include "plugins/PlugInUserDictionary.h"

#include "LM_exception.h"
#include "core/ErrorCodes.h"
#include "core/FileSystem.h"
#include "core/TempFiles.h"
#include "plugins/PlugInFailures.h"

#include <algorithm>

namespace quorlex {

namespace {

const char kWrongWordList[] = "Wrong Wordlist";

// A word as the plug-in receives it: a UTF-16 text with a 0 unit, in a buffer of the host's
// that no other string shares.
std::vector<UniChar> TextOf(const LM_UniString &word) {
    // The 0 is added by hand because the range copied holds only the word's own units: 3 units
    // give a buffer of 4. An empty word gives a single 0, so the plug-in still gets a readable
    // text.
    std::vector<UniChar> text(word.data(), word.data() + word.length());
    text.push_back(0);
    return text;
}

} // namespace

PlugInUserDictionary::PlugInUserDictionary(DictionaryService *owner_,
                                           boost::intrusive_ptr<IQVPUserDictionary> added_,
                                           boost::intrusive_ptr<IQVPUserDictionary> excluded_,
                                           std::string const *locale_)
    : UserDictionaryService(owner_), added(std::move(added_)), excluded(std::move(excluded_)),
      locale(locale_) {}

// The body runs before the members are released, so the files are removed while this object still
// holds its references to both plug-in objects.
PlugInUserDictionary::~PlugInUserDictionary() {
    // A file is removed only when it was named: an Open that failed before the second file
    // leaves that one empty.
    if (scratchFilesNamed) {
        if (!addedScratchFile.IsEmpty())
            RemoveItem(addedScratchFile);
        if (!excludedScratchFile.IsEmpty())
            RemoveItem(excludedScratchFile);
    }
}

// The pointer returned is borrowed, the reference stays with the member. A kind that is neither
// list throws here, before the plug-in is called.
IQVPUserDictionary *PlugInUserDictionary::ObjectOf(unsigned kind) const {
    if (kind == kAddedWordList)
        return added.get();
    if (kind == kExcludedWordList)
        return excluded.get();
    throw LM_exception(kErrorPlugInUserDictionary, kWrongWordList);
}

void PlugInUserDictionary::Open(FileURL const &, bool) {
    addedScratchFile = MakeTempFileURL(kTempFileTemplate);
    // Set before the first Initialize, which may throw: the destructor then still removes the file
    // just named.
    scratchFilesNamed = true;
    CallPlugInChecked(kPlugInUserDictionaryOpen,
                      [&] { return added->Initialize(locale->c_str(), addedScratchFile.c_str()); });
    excludedScratchFile = MakeTempFileURL(kTempFileTemplate);
    CallPlugInChecked(kPlugInUserDictionaryOpen, [&] {
        return excluded->Initialize(locale->c_str(), excludedScratchFile.c_str());
    });
}

// Nothing to do: the plug-in objects and their scratch files stay until the destructor.
void PlugInUserDictionary::Close() {}

void PlugInUserDictionary::AddWords(std::vector<LM_UniString> const &words, unsigned kind) {
    // An empty list returns before its kind is looked at, so even an unknown kind passes here
    // without an exception.
    if (words.empty())
        return;
    IQVPUserDictionary *object = ObjectOf(kind);
    // With 70000 words the calls carry 32767, 32767 and 4466. When one call fails, the exception
    // ends the loop and the chunks before it stay handed over.
    for (std::size_t first = 0; first < words.size(); first += kMaxWordsPerAddWords) {
        const std::size_t count = std::min(kMaxWordsPerAddWords, words.size() - first);
        // One buffer for the chunk's texts, and the array of pointers into it.
        std::vector<UniChar> texts;
        // Offsets are kept instead of pointers because texts may move its storage while it grows.
        // The words "ab" and "c" fill 5 units and give the starts 0 and 3; they become pointers
        // once texts is complete.
        std::vector<std::size_t> starts;
        starts.reserve(count);
        for (std::size_t i = first; i < first + count; ++i) {
            starts.push_back(texts.size());
            texts.insert(texts.end(), words[i].data(), words[i].data() + words[i].length());
            texts.push_back(0);
        }
        std::vector<UniChar *> array;
        array.reserve(count);
        for (std::size_t start : starts)
            array.push_back(texts.data() + start);
        CallPlugInChecked(kPlugInUserDictionaryAddWords, [&] {
            // The cast loses nothing, as count is at most kMaxWordsPerAddWords.
            return object->AddWords(static_cast<short>(count), array.data());
        });
    }
}

void PlugInUserDictionary::AddWordList(std::set<LM_UniString> const &words, unsigned kind) {
    // The set has no duplicates, so the plug-in gets each word once, in the set's order.
    const std::vector<LM_UniString> list(words.begin(), words.end());
    AddWords(list, kind);
}

void PlugInUserDictionary::AddWord(LM_UniString const &word, unsigned kind) {
    std::vector<UniChar> text = TextOf(word);
    IQVPUserDictionary *object = ObjectOf(kind);
    CallPlugInChecked(kPlugInUserDictionaryAddWord, [&] { return object->AddWord(text.data()); });
}

void PlugInUserDictionary::RemoveWord(LM_UniString const &word, unsigned kind) {
    std::vector<UniChar> text = TextOf(word);
    IQVPUserDictionary *object = ObjectOf(kind);
    CallPlugInChecked(kPlugInUserDictionaryEraseWord,
                      [&] { return object->EraseWord(text.data()); });
}

// Empties the list of this kind only; the other object keeps its words.
void PlugInUserDictionary::Clear(unsigned kind) {
    IQVPUserDictionary *object = ObjectOf(kind);
    CallPlugInChecked(kPlugInUserDictionaryEraseAllWords, [&] { return object->EraseAllWords(); });
}

void PlugInUserDictionary::AddWordPair(LM_UniString const &misspelling,
                                       LM_UniString const &correction) {
    // Each text gets its own buffer, and both live until the call returns.
    std::vector<UniChar> wrong = TextOf(misspelling);
    std::vector<UniChar> right = TextOf(correction);
    CallPlugInChecked(kPlugInUserDictionaryAddWordPair,
                      [&] { return added->AddWordPair(wrong.data(), right.data()); });
}

} // namespace quorlex
