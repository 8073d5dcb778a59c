#pragma once
// UniClamFile: a user dictionary's unidict, borrowed from its engine-side copy's store, in
// which the hyphenation services look up the hyphenated forms a user stored.
//
// Concurrency: belongs to one thread's dictionary service, like the store it borrows from.

namespace quorlex {

class MerWord;
struct mer_unidict;

class UniClamFile {
public:
    explicit UniClamFile(mer_unidict *handle) : handle(handle) {}

    // True when the word, or a variant of it by the language's rules, is in the unidict.
    bool Find(MerWord &word) const;
    // Find, then the entry found (with its hyphen marks) into entry.
    bool FindEntry(MerWord &word, MerWord &entry) const;

    mer_unidict *GetHandle() const { return handle; }

private:
    mer_unidict *handle; // borrowed
};

} // namespace quorlex
