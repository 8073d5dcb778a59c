#include "LM_UniString.h"

#include "TextConversion.h"

#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <ostream>

namespace quorlex {

namespace {

// The text that default-constructed strings copy; it is never itself a value.
const unsigned short kEmptyText[1] = {0};

// Units taken by the 4-byte length prefix that stands before a value's text.
constexpr std::size_t kPrefixUnits = 2;

unsigned long CountUnits(const unsigned short *text) {
    unsigned long n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

// A new text block for count units: the 4-byte byte-length prefix, room for the text and a
// terminating zero unit. Returns the text's start, 4 bytes into the block.
unsigned short *AllocateText(unsigned long count) {
    if (count > std::numeric_limits<std::size_t>::max() / sizeof(unsigned short) - kPrefixUnits - 1)
        throw std::bad_alloc();
    unsigned short *block = new unsigned short[count + kPrefixUnits + 1];
    std::uint32_t bytes = static_cast<std::uint32_t>(2 * count);
    std::memcpy(block, &bytes, sizeof bytes);
    block[kPrefixUnits + count] = 0;
    return block + kPrefixUnits;
}

void FreeText(unsigned short *text) {
    if (text)
        delete[](text - kPrefixUnits);
}

} // namespace

// ----- StringValue ------------------------------------------------------------------------

LM_UniString::StringValue::StringValue(const unsigned short *text, unsigned long length)
    : length(0), data(nullptr) {
    init(text, length);
}

LM_UniString::StringValue::StringValue(const wchar_t *text) : length(0), data(nullptr) {
    unsigned long n = 0;
    while (text[n] != 0)
        ++n;
    data = AllocateText(n);
    for (unsigned long i = 0; i < n; ++i)
        data[i] = static_cast<unsigned short>(static_cast<unsigned long>(text[i]) & 0xFFFF);
    length = n;
}

LM_UniString::StringValue::StringValue(const StringValue &other)
    : RCObject(other), length(0), data(nullptr) {
    // The whole stored length, zero units inside included: a detached or unshareable copy must
    // be as long as the value that its holder already measured.
    if (other.length == 0)
        init(kEmptyText, 0);
    else
        init(other.data, other.length);
}

LM_UniString::StringValue &LM_UniString::StringValue::operator=(const StringValue &other) {
    if (this != &other) {
        StringValue copy(other.data, 0);
        std::swap(length, copy.length);
        std::swap(data, copy.data);
    }
    return *this;
}

LM_UniString::StringValue::~StringValue() { release(); }

void LM_UniString::StringValue::release() {
    FreeText(data);
    data = nullptr;
    length = 0;
}

void LM_UniString::StringValue::init(const unsigned short *text, unsigned long count) {
    if (count == 0)
        count = CountUnits(text);
    unsigned short *copy = AllocateText(count);
    if (count)
        std::memcpy(copy, text, count * sizeof(unsigned short));
    release();
    data = copy;
    length = count;
}

// ----- LM_UniString -----------------------------------------------------------------------

LM_UniString::LM_UniString() : value(new StringValue(kEmptyText, 0)) {}

LM_UniString::LM_UniString(const unsigned short *text, unsigned long length)
    : value(new StringValue(text, length)) {}

LM_UniString::LM_UniString(const LM_UniString &other)
    : value(new StringValue(other.value->data, 0)) {}

LM_UniString::LM_UniString(const char *text)
    : value(new StringValue(CStringToWString(text, kTextEncodingUTF8).c_str())) {}

LM_UniString::LM_UniString(const std::string &text)
    : value(new StringValue(CStringToWString(text.c_str(), kTextEncodingUTF8).c_str())) {}

LM_UniString::LM_UniString(const wchar_t *text) : value(new StringValue(text)) {}

const unsigned short &LM_UniString::operator[](int index) const { return value->data[index]; }

unsigned short &LM_UniString::operator[](int index) {
    if (value->isShared())
        value = RCPtr<StringValue>(new StringValue(*value));
    value->markUnshareable();
    return value->data[index];
}

void LM_UniString::ConvertBSTR(unsigned short *text) {
    value = RCPtr<StringValue>(new StringValue(text, 0));
}

int LM_UniString::compare(const LM_UniString &other) const { return compare(other.c_str()); }

int LM_UniString::compare(const unsigned short *text) const {
    if (!text)
        return 1;
    const unsigned short *mine = value->data;
    for (std::size_t i = 0;; ++i) {
        if (mine[i] != text[i])
            return mine[i] < text[i] ? -1 : 1;
        if (mine[i] == 0)
            return 0;
    }
}

LM_UniString LM_UniString::operator+(const LM_UniString &other) const {
    unsigned long a = length();
    unsigned long b = other.length();
    if (b > std::numeric_limits<unsigned long>::max() - a)
        throw std::bad_alloc();
    LM_UniString result;
    if (a + b == 0)
        return result;
    unsigned short *text = AllocateText(a + b);
    std::memcpy(text, c_str(), a * sizeof(unsigned short));
    std::memcpy(text + a, other.c_str(), b * sizeof(unsigned short));
    // The new string's value is its own and not shared: it takes the joined text in place of
    // its empty one.
    FreeText(result.value->data);
    result.value->data = text;
    result.value->length = a + b;
    return result;
}

unsigned long LM_UniString::CopyUniChar(unsigned short *buffer, unsigned long bufferLength) const {
    if (!buffer || bufferLength == 0)
        return 0;
    unsigned long n = length() < bufferLength ? length() : bufferLength - 1;
    if (n)
        std::memcpy(buffer, c_str(), n * sizeof(unsigned short));
    buffer[n] = 0;
    return n;
}

void LM_UniString::SetToEmptyString() {
    value = RCPtr<StringValue>(new StringValue(kEmptyText, 0));
}

std::ostream &operator<<(std::ostream &out, const LM_UniString &text) {
    out << UniCharsToUTF8String(text.c_str());
    return out;
}

} // namespace quorlex
