#pragma once
// DistributedStore: the outermost store of every word list of a user dictionary. It passes each
// change to the store below it and then repeats it to every engine-side copy that a provider
// attached to the dictionary (UserDictionaryService). While the hub replays another process's
// change its notify switch is off: the change then reaches only the copies, since the other
// process wrote the file already.
//
// Over a shared file (a StitchBackstore below), the store keeps the file's change number up to
// which its copies hold the file's changes. A replayed change with the next number is repeated
// to the copies as it is, one they hold already is passed over, and after a gap, or for a bulk
// change, the copies are rebuilt from the file (ReloadCopies). A replayed change without a
// number (which no writer of this library sends) is taken only as far as the file bears it
// out: an added word the file holds, a removed word it lacks, a clear of an empty file. An own
// change written while other processes' changes are still on their way first lets the calling
// thread take those changes from the mailbox (IStitch::CatchUp), and rebuilds the copies only when
// that does not bring them up to the own change.
//
// Concurrency: a store belongs to the thread of its dictionary; the hub replays on that thread
// (IStitch.h).

#include "stores/Backstore.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace quorlex {

class StitchBackstore;
class UserDictionaryService;
struct SharedDictionaryChange;

// The kind of a word list that a copy is told about: the added words or the excluded words.
constexpr unsigned kAddedWordList = 0;
constexpr unsigned kExcludedWordList = 1;

class DistributedStore : public Backstore {
public:
    // listeners is the dictionary's vector of attached copies (not owned; may be null). The
    // store takes below once made; the caller keeps it when construction fails.
    DistributedStore(std::vector<UserDictionaryService *> *listeners,
                     std::unique_ptr<Backstore> &&below, unsigned short language, unsigned kind,
                     bool readOnly);
    ~DistributedStore() override;

    LM_UniString First() override;
    bool AtEnd() override;
    LM_UniString Next() override;
    unsigned AddWord(const LM_UniString &word) override;
    unsigned AddWords(const std::set<LM_UniString> &words) override;
    unsigned AddWordsAndGetWords(const std::vector<LM_UniString> &words,
                                 std::set<LM_UniString> &out) override;
    void GetWords(std::set<LM_UniString> &out) override;
    unsigned RemoveWord(const LM_UniString &word) override;
    unsigned Clear() override;
    // Removes nothing: the file belongs to the dictionary, not to this layer.
    bool DeleteFile() override;
    unsigned AddWordPair(const LM_UniString &misspelling, const LM_UniString &correction) override;
    virtual bool IsFileReadOnly();

    // Replays another process's change of the file, written under the change number (0: not
    // known), on the copies; an action other than the four of the notification does nothing.
    void ReplayChange(const SharedDictionaryChange &change, uint64_t number);
    // Reads the file again and gives every copy the words anew: each copy is cleared, then
    // handed every word. A failed read leaves the copies as they are and throws.
    void ReloadCopies();

    Backstore *GetStoreBelow() const { return below.get(); }
    unsigned GetKind() const { return kind; }

private:
    template <class Tell> void TellListeners(Tell tell);
    // Writes an own change below; false when following it rebuilt the copies, which then need
    // no telling.
    template <class Write> bool WriteOwn(Write write);
    // A change of one word: an own change is written first (WriteOwn); a replayed one (the
    // notify switch off) reaches the copies alone.
    template <class Write, class Tell> unsigned ChangeWord(Write write, Tell tell);
    // After an own change of a shared file (the stitch store's number was before): takes its
    // number, and rebuilds the copies when changes of other processes came between; false
    // when it did.
    bool FollowOwnChange(uint64_t before);
    uint64_t LastChange() const;
    // Every word of the file, read through the store below (under the lock when shared); a
    // failure throws.
    void ReadFileWords(std::set<LM_UniString> &words);

    std::vector<UserDictionaryService *> *listeners;
    std::unique_ptr<Backstore> below;
    StitchBackstore *stitch = nullptr; // below, when the file is shared
    unsigned kind;
    // The change number up to which the copies hold the file's changes, once known.
    uint64_t copiesChange = 0;
    bool copiesKnown = false;
};

} // namespace quorlex
