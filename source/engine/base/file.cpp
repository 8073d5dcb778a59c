/*
 * Wraps binary stdio streams so that null arguments and failed calls come back as return values. A
 * UTF-16 path is measured, converted to UTF-8 and passed to the UTF-8 opener, which does the
 * actual open. The exact read is built on the plain read. The state that calls share is the
 * stream's position, which the size query puts back.
 */
#include "engine/base/file.h"

#include <cstdint>
#include <sys/types.h>

#include "engine/base/utf8.h"

namespace quorlex {

namespace {

const char *mode_text(int mode) {
    switch (mode) {
    case MER_OPEN_READ:
        return "rb";
    case MER_OPEN_UPDATE:
        return "r+b";
    case MER_OPEN_CREATE:
        return "w+b";
    default:
        return nullptr;
    }
}

} // namespace

FILE *mer_fopen(const char *path, int mode) {
    const char *m = mode_text(mode);
    if (!path || !*path || !m)
        return nullptr;
    return std::fopen(path, m);
}

FILE *mer_fopen_u(const uint16_t *path, int mode) {
    if (!path || !mode_text(mode))
        return nullptr;
    // A path is opened only when its UTF-8 form is whole: a cut path, or one where "?" stands
    // for a unit with no UTF-8 form, names another file, which mode 2 would create or
    // truncate. So lone surrogates are refused and the length of the whole form is counted.
    size_t needed = 0;
    for (size_t i = 0; path[i]; ++i) {
        uint16_t c = path[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            // A high surrogate at the very end is followed by the NUL, which is below 0xDC00, so
            // it is refused here without reading further.
            if (path[i + 1] < 0xDC00 || path[i + 1] > 0xDFFF)
                return nullptr;
            needed += 4;
            ++i;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return nullptr;
        } else {
            needed += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        }
    }
    // Equality is refused too, since the NUL needs a place: the longest accepted form has 1023
    // bytes.
    if (needed >= MER_PATH_MAX)
        return nullptr;
    char utf8[MER_PATH_MAX];
    mer_cfconv_token token = mer_cfconv_acquire();
    size_t n = mer_u_to_utf8(utf8, sizeof utf8, path, token);
    mer_cfconv_release(token);
    if (n != needed)
        return nullptr;
    return mer_fopen(utf8, mode);
}

void mer_fclose(FILE *stream) {
    if (stream)
        std::fclose(stream);
}

size_t mer_fread(void *buffer, size_t n, FILE *stream) {
    if (!stream || !buffer || n == 0)
        return 0;
    return std::fread(buffer, 1, n, stream);
}

size_t mer_fwrite(const void *buffer, size_t n, FILE *stream) {
    if (!stream || !buffer)
        return 0;
    size_t written = n ? std::fwrite(buffer, 1, n, stream) : 0;
    if (std::fflush(stream) != 0)
        return 0;
    return written;
}

int mer_fseek(FILE *stream, uint64_t offset) {
    // The offset must fit a signed 64-bit value, or the cast to off_t could make it negative.
    if (!stream || offset > static_cast<uint64_t>(INT64_MAX))
        return -1;
    return fseeko(stream, static_cast<off_t>(offset), SEEK_SET) == 0 ? 0 : -1;
}

uint64_t mer_fsize(FILE *stream) {
    const uint64_t failure = ~uint64_t(0);
    if (!stream)
        return failure;
    off_t here = ftello(stream);
    if (here < 0)
        return failure;
    if (fseeko(stream, 0, SEEK_END) != 0)
        return failure;
    off_t end = ftello(stream);
    // The seek back comes before the test of end, so the position is restored even when the second
    // ftello failed.
    if (fseeko(stream, here, SEEK_SET) != 0 || end < 0)
        return failure;
    return static_cast<uint64_t>(end);
}

int mer_fread_exact(void *buffer, size_t n, FILE *stream) {
    // mer_fread gives 0 for a null stream, which would equal n here and pass as success.
    if (n == 0)
        return stream ? 1 : 0;
    return mer_fread(buffer, n, stream) == n ? 1 : 0;
}

} // namespace quorlex
