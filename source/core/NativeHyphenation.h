#pragma once
// What a hyphenation result needs of the provider that hyphenates with the engine: the
// engine form of the word, and the hyphenator that cuts engine text at a chosen hyphen code
// (applying the code's spelling change). The provider derives its engine word and its
// hyphenator from these. A result uses them on the caller's thread only.

namespace quorlex {

class NativeWord {
public:
    virtual ~NativeWord();
    // The word's 8-bit text in the code page of its engine language, zero-terminated.
    virtual const char *NativeText() const = 0;
    // The number of engine characters of the word; 0 when the word has no usable engine form.
    virtual unsigned long long NativeLength() const = 0;
    // The engine language the text is encoded for.
    virtual unsigned EngineLanguage() const = 0;
};

class NativeHyphenator {
public:
    virtual ~NativeHyphenator();
    // Cuts the engine text at the chosen code (a pointer into codes, one code per engine
    // character): writes both parts, zero-terminated, into first and second (each of at least
    // MER_HYPH_PART bytes) and returns the code's spelling-change kind.
    virtual int Split(const char *word8, const unsigned char *codes, const unsigned char *chosen,
                      char *first, char *second) = 0;
};

} // namespace quorlex
