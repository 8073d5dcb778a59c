#pragma once
// Helpers shared by the user-dictionary tests: the languages they use, words as UTF-8, word
// sets, file identities.

#include "IWordList.h"
#include "LM_UniString.h"
#include "LM_exception.h"
#include "LanguageLocaleTable.h"
#include "TextConversion.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace quorlex::test {

// The languages of the tests, by their numbers in the library's language table.
constexpr unsigned short kEnglish = 2;     // "en_US"
constexpr unsigned short kGerman = 3;      // "de_DE"
constexpr unsigned short kFrench = 4;      // "fr_FR"
constexpr unsigned short kGerman1901 = 42; // "de_DE@1901", whose folder is de_DE's

inline std::string Utf8(const LM_UniString &text) { return UniCharsToUTF8String(text.c_str()); }

// A word from UTF-16 units, so tests can build words that UTF-8 literals cannot hold.
inline LM_UniString Units(const std::u16string &units) {
    return LM_UniString(reinterpret_cast<const unsigned short *>(units.data()), units.size());
}

template <class Words> std::vector<std::string> Texts(const Words &words) {
    std::vector<std::string> texts;
    for (const LM_UniString &word : words)
        texts.push_back(Utf8(word));
    return texts;
}

// The words of a list from Begin to End, as UTF-8.
inline std::vector<std::string> WordsOf(IWordList *list) {
    std::vector<std::string> words;
    for (auto word = list->Begin(); word != list->End(); ++word)
        words.push_back(Utf8(*word));
    return words;
}

// Tells whether a file was replaced since the watch began: a second name for the file keeps
// its old content alive, so a replacement always has another inode.
class FileWatch {
public:
    explicit FileWatch(const std::string &path) : path(path), probe(path + ".watch") {
        ::unlink(probe.c_str());
        ::link(path.c_str(), probe.c_str());
    }
    ~FileWatch() { ::unlink(probe.c_str()); }
    FileWatch(const FileWatch &) = delete;
    FileWatch &operator=(const FileWatch &) = delete;
    bool Replaced() const {
        struct stat now, before;
        return ::stat(path.c_str(), &now) == 0 && ::stat(probe.c_str(), &before) == 0 &&
               now.st_ino != before.st_ino;
    }

private:
    std::string path, probe;
};

inline bool Exists(const std::string &path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// The code of the LM_exception that the step throws, 0 when it throws none.
inline short ErrorOf(const std::function<void()> &step) {
    try {
        step();
    } catch (const LM_exception &e) {
        return e.ErrorCode();
    }
    return 0;
}

} // namespace quorlex::test
