#pragma once
// The one bounds-checked reader over a span of bytes that every binary reader of the library
// uses. It keeps a position inside a const byte span; every read checks the remaining length
// first and fails (returns false, leaving the position and the output untouched) instead of
// reading past the end. Nothing here allocates or throws.
// Concurrency: A reader belongs to one caller; the bytes it reads may be shared read-only by many.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorlex {

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const void *data, size_t size)
        : data_(static_cast<const uint8_t *>(data)), size_(data ? size : 0) {}

    // The whole span, its length, the position and what is left after it.
    const uint8_t *data() const { return data_; }
    size_t size() const { return size_; }
    size_t position() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool at_end() const { return pos_ == size_; }
    // The bytes from the position on (valid for remaining() bytes).
    const uint8_t *current() const { return data_ + pos_; }

    // True when n more bytes can be read.
    bool has(size_t n) const { return n <= remaining(); }

    // Moves to an absolute offset; an offset past the end fails. The end itself is allowed.
    bool seek(size_t offset) {
        if (offset > size_)
            return false;
        pos_ = offset;
        return true;
    }
    bool skip(size_t n) {
        if (!has(n))
            return false;
        pos_ += n;
        return true;
    }

    bool u8(uint8_t &v) {
        if (!has(1))
            return false;
        v = data_[pos_++];
        return true;
    }
    bool u16le(uint16_t &v) { return read_as(2, false, v); }
    bool u16be(uint16_t &v) { return read_as(2, true, v); }
    bool u24le(uint32_t &v) { return read_as(3, false, v); }
    bool u24be(uint32_t &v) { return read_as(3, true, v); }
    bool u32le(uint32_t &v) { return read_as(4, false, v); }
    bool u32be(uint32_t &v) { return read_as(4, true, v); }
    bool u64le(uint64_t &v) { return read_le(8, v); }
    bool u64be(uint64_t &v) { return read_be(8, v); }

    // Signed forms (two's complement).
    bool i8(int8_t &v) { return read_as(1, false, v); }
    bool i16le(int16_t &v) { return read_as(2, false, v); }
    bool i32le(int32_t &v) { return read_as(4, false, v); }

    // An unsigned integer of 1 to 8 bytes; any other width fails.
    bool uint_le(size_t width, uint64_t &v) { return read_le(width, v); }
    bool uint_be(size_t width, uint64_t &v) { return read_be(width, v); }

    // Copies n bytes out.
    bool bytes(void *out, size_t n) {
        if (!has(n))
            return false;
        if (n)
            std::memcpy(out, data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // Hands out a pointer to the next n bytes (inside the span) and moves past them.
    bool view(const uint8_t *&out, size_t n) {
        if (!has(n))
            return false;
        out = data_ + pos_;
        pos_ += n;
        return true;
    }
    // A NUL-terminated text starting at the position: its start and length (without the NUL);
    // the position moves past the NUL. Fails when no NUL comes before the end.
    bool cstr(const char *&text, size_t &length) {
        const void *nul = size_ > pos_ ? std::memchr(data_ + pos_, 0, size_ - pos_) : nullptr;
        if (!nul)
            return false;
        text = reinterpret_cast<const char *>(data_ + pos_);
        length = static_cast<size_t>(static_cast<const uint8_t *>(nul) - (data_ + pos_));
        pos_ += length + 1;
        return true;
    }

    // A reader over the next n bytes; this reader moves past them.
    bool sub(size_t n, ByteReader &out) {
        if (!has(n))
            return false;
        out = ByteReader(data_ + pos_, n);
        pos_ += n;
        return true;
    }
    // A reader over [offset, offset + n) of the whole span; the position does not move.
    bool sub_at(size_t offset, size_t n, ByteReader &out) const {
        if (offset > size_ || n > size_ - offset)
            return false;
        out = ByteReader(data_ + offset, n);
        return true;
    }

    // Reads at an absolute offset without moving the position.
    bool u8_at(size_t offset, uint8_t &v) const {
        ByteReader r;
        return sub_at(offset, 1, r) && r.u8(v);
    }
    bool u16le_at(size_t offset, uint16_t &v) const {
        ByteReader r;
        return sub_at(offset, 2, r) && r.u16le(v);
    }
    bool u16be_at(size_t offset, uint16_t &v) const {
        ByteReader r;
        return sub_at(offset, 2, r) && r.u16be(v);
    }
    bool u32le_at(size_t offset, uint32_t &v) const {
        ByteReader r;
        return sub_at(offset, 4, r) && r.u32le(v);
    }
    bool u32be_at(size_t offset, uint32_t &v) const {
        ByteReader r;
        return sub_at(offset, 4, r) && r.u32be(v);
    }

private:
    // An integer of width bytes narrowed to T (width never exceeds sizeof(T)).
    template <typename T> bool read_as(size_t width, bool big_endian, T &v) {
        uint64_t x;
        if (!(big_endian ? read_be(width, x) : read_le(width, x)))
            return false;
        v = static_cast<T>(x);
        return true;
    }
    bool read_le(size_t width, uint64_t &v) {
        if (width < 1 || width > 8 || !has(width))
            return false;
        uint64_t x = 0;
        for (size_t i = width; i-- > 0;)
            x = (x << 8) | data_[pos_ + i];
        pos_ += width;
        v = x;
        return true;
    }
    bool read_be(size_t width, uint64_t &v) {
        if (width < 1 || width > 8 || !has(width))
            return false;
        uint64_t x = 0;
        for (size_t i = 0; i < width; ++i)
            x = (x << 8) | data_[pos_ + i];
        pos_ += width;
        v = x;
        return true;
    }

    const uint8_t *data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
};

} // namespace quorlex
