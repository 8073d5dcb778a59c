/*
 * Hands out document tags by counting up and keeps a set of ignored words per tag, each method
 * working under the one lock.
 */
#include "SpellDocuments.h"

namespace orthovane {

long SpellDocuments::NewTag() {
    std::lock_guard<std::mutex> documentsLocker(documentsLock);
    return ++lastTag;
}

void SpellDocuments::Close(long tag) {
    std::lock_guard<std::mutex> documentsLocker(documentsLock);
    // The counter is left alone, so a closed tag is not handed out again.
    ignored.erase(tag);
}

void SpellDocuments::Ignore(long tag, const std::u16string &word) {
    if (word.empty())
        return;
    std::lock_guard<std::mutex> documentsLocker(documentsLock);
    ignored[tag].insert(word);
}

void SpellDocuments::SetIgnored(long tag, std::set<std::u16string> words) {
    std::lock_guard<std::mutex> documentsLocker(documentsLock);
    // No entry and an empty set read the same through IgnoredWords, so an empty set is not stored.
    if (words.empty())
        ignored.erase(tag);
    else
        ignored[tag] = std::move(words);
}

std::set<std::u16string> SpellDocuments::IgnoredWords(long tag) {
    std::lock_guard<std::mutex> documentsLocker(documentsLock);
    auto found = ignored.find(tag);
    return found == ignored.end() ? std::set<std::u16string>() : found->second;
}

} // namespace orthovane
