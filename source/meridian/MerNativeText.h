#pragma once
// MerNativeText: a view of engine text (8-bit, in the code page of an engine language) that
// turns it back into UTF-16 through the engine. The text is borrowed, never freed.
//
// Concurrency: a value on its caller's stack; nothing is shared.

#include "LM_UniString.h"

#include <cstddef>
#include <cstdint>

namespace quorlex {

class MerNativeText {
public:
    explicit MerNativeText(std::uint32_t engineLanguage)
        : text_(nullptr), language_(engineLanguage) {}
    MerNativeText(const char *text, std::uint32_t engineLanguage)
        : text_(text), language_(engineLanguage) {}
    ~MerNativeText() { text_ = nullptr; }

    // Keeps text as the view's text and assigns its UTF-16 form to out (escapes decoded); a
    // null text gives an empty string.
    void ToUniString(const char *text, LM_UniString &out);
    // The view's own text converted.
    LM_UniString ToUniString() const;
    // Converts text into out, at most capacity units with the terminating zero, and returns
    // the engine's count of improper bytes; the view's text is not changed.
    std::uint32_t ToUniChars(const char *text, unsigned short *out, std::size_t capacity) const;

    const char *text() const { return text_; }
    std::uint32_t language() const { return language_; }

private:
    const char *text_;
    std::uint32_t language_;
};

} // namespace quorlex
