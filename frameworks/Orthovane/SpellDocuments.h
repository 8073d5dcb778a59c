#pragma once
// SpellDocuments: the framework's document tags and the words ignored in each document. Any
// thread may call it; its own lock guards it.

#include <map>
#include <mutex>
#include <set>
#include <string>

namespace orthovane {

class SpellDocuments {
public:
    // A new tag, never handed out before (1, 2, ...).
    long NewTag();
    // Forgets the ignored words of the tag.
    void Close(long tag);
    // Adds a word (not the empty one) to the ignored words of the tag.
    void Ignore(long tag, const std::u16string &word);
    // Replaces the ignored words of the tag.
    void SetIgnored(long tag, std::set<std::u16string> words);
    // A copy of the ignored words of the tag, in code-unit order.
    std::set<std::u16string> IgnoredWords(long tag);

private:
    std::mutex documentsLock; // guards lastTag and ignored
    long lastTag = 0;
    std::map<long, std::set<std::u16string>> ignored;
};

} // namespace orthovane
