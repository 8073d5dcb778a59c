#include "platform/TextCodec.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <limits>
#include <memory>

namespace quorlex::platform {

namespace {

struct ConverterCloser {
    void operator()(UConverter *c) const { ucnv_close(c); }
};
typedef std::unique_ptr<UConverter, ConverterCloser> Converter;

// A converter that stops at the first ill-formed input or unmappable character.
Converter OpenStrict(const char *encoding) {
    UErrorCode status = U_ZERO_ERROR;
    Converter conv(ucnv_open(encoding, &status));
    if (U_FAILURE(status) || !conv)
        return nullptr;
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    ucnv_setFromUCallBack(conv.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                          &status);
    if (U_FAILURE(status))
        return nullptr;
    return conv;
}

} // namespace

bool DecodeText(const char *bytes, std::size_t length, const char *encoding,
                std::u16string &units) {
    units.clear();
    if (length == 0)
        return true;
    // One byte never gives more than two units (a supplementary character needs four bytes in
    // UTF-8 and UTF-16 and gives two units; single-byte encodings give one), and the room for
    // them must fit the converter's 32-bit capacity.
    if (length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 2))
        return false;
    Converter conv = OpenStrict(encoding);
    if (!conv)
        return false;
    std::u16string out(length * 2, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_toUChars(conv.get(), reinterpret_cast<UChar *>(&out[0]),
                              static_cast<int32_t>(out.size()), bytes, static_cast<int32_t>(length),
                              &status);
    if (U_FAILURE(status) || n < 0)
        return false;
    out.resize(static_cast<std::size_t>(n));
    units.swap(out);
    return true;
}

bool EncodeText(const char16_t *units, std::size_t length, const char *encoding,
                std::string &bytes) {
    bytes.clear();
    if (length == 0)
        return true;
    if (length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max() / 4))
        return false;
    Converter conv = OpenStrict(encoding);
    if (!conv)
        return false;
    // At most four bytes per unit for UTF-8 and the other encodings used here, plus room for
    // a terminator that the converter may write.
    std::string out(length * 4 + 1, '\0');
    UErrorCode status = U_ZERO_ERROR;
    int32_t n = ucnv_fromUChars(conv.get(), &out[0], static_cast<int32_t>(out.size()),
                                reinterpret_cast<const UChar *>(units),
                                static_cast<int32_t>(length), &status);
    if (U_FAILURE(status) || n < 0)
        return false;
    out.resize(static_cast<std::size_t>(n));
    bytes.swap(out);
    return true;
}

} // namespace quorlex::platform
