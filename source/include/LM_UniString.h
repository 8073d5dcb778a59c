#pragma once
// LM_UniString: the library's string of UTF-16 code units, held in a reference-counted value.
// Assignment shares the value; the copy constructor always makes a new one; writing through
// the non-const operator[] detaches a shared value first and makes it unshareable for good.

#include "LM_Export.h"
#include "RCObject.h"

#include <iosfwd>
#include <string>

namespace quorlex {

class LM_EXPORT LM_UniString {
public:
    // The shared text: one allocation of length + 3 units holding a 4-byte byte-length prefix,
    // the text and a terminating zero unit; data points just past the prefix.
    struct LM_EXPORT StringValue : public RCObject {
        unsigned long length;
        unsigned short *data;

        StringValue(const unsigned short *text, unsigned long length);
        explicit StringValue(const wchar_t *text);
        // Copies the other's whole stored text, zero units inside included.
        StringValue(const StringValue &other);
        StringValue &operator=(const StringValue &other);
        ~StringValue() override;

        // Takes length units of text; a length of 0 counts the units up to the first zero.
        void init(const unsigned short *text, unsigned long length);

    private:
        void release();
    };

    LM_UniString();
    LM_UniString(const unsigned short *text, unsigned long length = 0);
    LM_UniString(const LM_UniString &other);
    LM_UniString(const char *text);
    LM_UniString(const std::string &text);
    LM_UniString(const wchar_t *text);
    ~LM_UniString() {}

    LM_UniString &operator=(const LM_UniString &other) {
        value = other.value;
        return *this;
    }

    unsigned long length() const { return value->length; }
    const unsigned short *c_str() const { return value->data; }
    const unsigned short *data() const { return value->data; }

    // No bounds check: 0 <= index <= length() is the caller's duty.
    const unsigned short &operator[](int index) const;
    unsigned short &operator[](int index);

    // Replaces the value with the zero-terminated text (a length prefix before it is not read).
    void ConvertBSTR(unsigned short *text);

    // Plain code-unit order, ending at the first zero unit: -1, 0 or 1.
    int compare(const LM_UniString &other) const;
    // The same against a zero-terminated text; a null text sorts before every string.
    int compare(const unsigned short *text) const;
    bool operator<(const LM_UniString &other) const { return compare(other) == -1; }

    LM_UniString operator+(const LM_UniString &other) const;

    // Copies at most bufferLength - 1 units and a terminating zero; returns the units copied.
    unsigned long CopyUniChar(unsigned short *buffer, unsigned long bufferLength) const;

    void SetToEmptyString();

private:
    RCPtr<StringValue> value;
};

// Writes the text as UTF-8; a text that cannot be converted writes nothing.
LM_EXPORT std::ostream &operator<<(std::ostream &out, const LM_UniString &text);

} // namespace quorlex
