#pragma once
// UniClamFile: a user dictionary's unidict, borrowed from its engine-side copy's store, in
// which the hyphenation services look up the hyphenated forms a user stored.
//
// Concurrency: belongs to one thread's dictionary service, like the store it borrows from.

namespace quorlex {

class MerWord;
class UniClamBackstore;
struct mer_unidict;

class UniClamFile {
public:
    explicit UniClamFile(mer_unidict *handle) : handle(handle), store(nullptr) {}
    // The unidict of a store, which tells when it holds no word to look up.
    explicit UniClamFile(const UniClamBackstore *store);

    // True when the word, or a variant of it by the language's rules, is in the unidict.
    bool Find(MerWord &word) const;
    // Find, then the entry found (with its hyphen marks) into entry.
    bool FindEntry(MerWord &word, MerWord &entry) const;

    mer_unidict *GetHandle() const { return handle; }
    // False when the unidict surely holds no word.
    bool MayHoldWords() const;

private:
    mer_unidict *handle;           // borrowed
    const UniClamBackstore *store; // borrowed; may be null
};

} // namespace quorlex
