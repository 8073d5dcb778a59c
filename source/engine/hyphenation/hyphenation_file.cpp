// The pattern-file reader: header, symbol tables, the two pattern tables with their bucket
// index, the record table and the string list. Nothing in the file is trusted: every size is
// checked against what the file still holds before anything is allocated, and the index, the
// offsets and the block sequence of the bucket texts are checked before the handle is handed
// out.

#include "engine/hyphenation/hyphenation_file.h"

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/text/chartables.h"
#include "engine/text/codepage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>

namespace quorlex {

namespace {

// A stream read front to back with the position and the file's length known, so that no size
// taken from the file is believed beyond what the file holds.
class PatternStream {
public:
    PatternStream(FILE *stream, uint64_t size) : stream_(stream), size_(size) {}

    uint64_t position() const { return pos_; }
    uint64_t left() const { return pos_ <= size_ ? size_ - pos_ : 0; }

    bool seek(uint64_t offset) {
        if (offset > size_ || mer_fseek(stream_, offset) != 0)
            return false;
        pos_ = offset;
        return true;
    }
    // Exactly n bytes into out (resized); fails without allocating when the file is shorter.
    bool read(std::vector<uint8_t> &out, uint64_t n) {
        if (n > left())
            return false;
        out.assign(static_cast<size_t>(n), 0);
        if (n && !mer_fread_exact(out.data(), static_cast<size_t>(n), stream_))
            return false;
        pos_ += n;
        return true;
    }

private:
    FILE *stream_;
    uint64_t size_;
    uint64_t pos_ = 0;
};

struct OpenFailure {
    uint32_t status;
};

[[noreturn]] void fail(uint32_t status) { throw OpenFailure{status}; }

// Reads one table's offsets and index and checks the index: pairs of (first symbol, bucket
// count) in ascending order of first symbol whose counts add up to the bucket count, and
// bucket keys that never go down.
void read_table_index(PatternStream &in, mer_hyph_table &table, int width) {
    std::vector<uint8_t> raw;
    if (!in.read(raw, uint64_t(table.count) * width))
        fail(ERR_IO);
    table.offsets.resize(table.count);
    ByteReader offsets(raw.data(), raw.size());
    for (uint32_t i = 0; i < table.count; ++i) {
        uint64_t v = 0;
        if (!offsets.uint_le(width, v))
            fail(ERR_IO);
        table.offsets[i] = static_cast<uint32_t>(v);
    }
    if (!in.read(table.index, uint64_t(table.index_size) + table.count))
        fail(ERR_IO);
    ByteReader index(table.index.data(), table.index.size());
    ByteReader pairs, seconds;
    if (!index.sub(table.index_size, pairs) || !index.sub(table.count, seconds))
        fail(ERR_IO);
    table.keys.resize(table.count);
    uint32_t bucket = 0;
    int last_first = -1;
    while (!pairs.at_end()) {
        uint8_t first = 0, n = 0;
        if (!pairs.u8(first) || !pairs.u8(n)) // an odd pair-index size
            fail(ERR_IO);
        if (n == 0 || int(first) <= last_first || n > table.count - bucket)
            fail(ERR_IO);
        last_first = first;
        for (uint8_t k = 0; k < n; ++k, ++bucket) {
            uint8_t second = 0;
            if (!seconds.u8(second))
                fail(ERR_IO);
            table.keys[bucket] = static_cast<uint16_t>(first << 8 | second);
            if (bucket > 0 && table.keys[bucket] < table.keys[bucket - 1])
                fail(ERR_IO);
        }
    }
    if (bucket != table.count)
        fail(ERR_IO);
}

// Loads the bucket texts of one table: they lie in ascending order in consecutive blocks of
// the block size, none crossing a block's end. Each offset becomes the text's position in the
// table's buffer.
void read_table_texts(PatternStream &in, mer_hyph_table &table, uint32_t start_block,
                      uint32_t block_size) {
    if (table.count == 0)
        return;
    if (table.text_size > in.left() + in.position())
        fail(ERR_IO);
    table.text.assign(table.text_size, 0);
    uint64_t block = table.offsets[0] / block_size;
    // Offsets count from the start of the pattern file, which is the start block of the stream.
    if (!in.seek(mer_block_offset(start_block) + uint64_t(block_size) * block))
        fail(ERR_IO);
    std::vector<uint8_t> buffer;
    if (!in.read(buffer, block_size))
        fail(ERR_IO);
    uint32_t filled = 0;
    uint32_t previous = 0;
    for (uint32_t i = 0; i < table.count; ++i) {
        const uint32_t offset = table.offsets[i];
        if (i > 0 && offset <= previous)
            fail(ERR_IO);
        previous = offset;
        uint64_t its_block = offset / block_size;
        if (its_block != block) {
            // The next text must start in the block that follows; the stream is read on, never
            // sought, so a gap in the sequence would hand out the wrong bytes.
            if (its_block != block + 1 || !in.read(buffer, block_size))
                fail(ERR_IO);
            block = its_block;
        }
        uint32_t at = offset % block_size;
        const void *nul = std::memchr(buffer.data() + at, 0, block_size - at);
        if (!nul)
            fail(ERR_IO);
        uint32_t length =
            static_cast<uint32_t>(static_cast<const uint8_t *>(nul) - (buffer.data() + at)) + 1;
        if (length > table.text_size - filled)
            fail(ERR_IO);
        std::memcpy(table.text.data() + filled, buffer.data() + at, length);
        table.offsets[i] = filled;
        filled += length;
    }
}

void parse_records(mer_hyph &h, const std::vector<uint8_t> &raw) {
    ByteReader table(raw.data(), raw.size());
    if (!table.u8(h.record_width))
        fail(ERR_IO);
    h.records.assign(table.current(), table.current() + table.remaining());
    ByteReader r(h.records.data(), h.records.size());
    while (!r.at_end()) {
        const uint8_t *data = nullptr;
        const char *text = nullptr;
        size_t length = 0;
        if (!r.view(data, h.record_width) || !r.cstr(text, length))
            fail(ERR_IO);
        h.record_refs.push_back({data, reinterpret_cast<const uint8_t *>(text), length});
    }
}

void parse_strings(mer_hyph &h, uint64_t count) {
    ByteReader r(h.string_bytes.data(), h.string_bytes.size());
    if (count > h.string_bytes.size())
        fail(ERR_IO);
    h.strings.reserve(static_cast<size_t>(count) + 1);
    for (uint64_t i = 0; i < count; ++i) {
        const char *text = nullptr;
        size_t length = 0;
        if (!r.cstr(text, length))
            fail(ERR_IO);
        h.strings.push_back(reinterpret_cast<const uint8_t *>(text));
    }
    h.strings.push_back(nullptr);
}

// Reads the pattern file that starts at the start block; a compound level is read from the
// same stream, and must have none of its own.
std::unique_ptr<mer_hyph> read_file(PatternStream &in, uint32_t start_block, bool compound_level) {
    std::vector<uint8_t> head;
    if (!in.seek(mer_block_offset(start_block)) || !in.read(head, 6))
        fail(ERR_IO);
    uint16_t compound_block = 0;
    ByteReader hr(head.data(), head.size());
    uint8_t version = 0, language_byte = 0, shared_a = 0, shared_b = 0;
    uint8_t magic[2] = {};
    if (!hr.u8(version) || !hr.u8(language_byte) || !hr.bytes(magic, 2) || !hr.u8(shared_a) ||
        !hr.u8(shared_b))
        fail(ERR_IO);
    if (magic[0] != 'H' || magic[1] != 'Y')
        fail(ERR_TYPE);
    if (version < 6 || version > 8)
        fail(ERR_VERSION);
    uint8_t language = language_byte & 0x7F;
    if (!mer_lang_valid(language))
        fail(ERR_LANGUAGE);

    std::unique_ptr<mer_hyph> h(new mer_hyph);
    h->language = language;
    h->language32 = language;
    h->variant = (language_byte & 0x80) ? 1 : 0;
    h->shared_a = shared_a;
    h->shared_b = shared_b;
    h->block_size = 1024;
    if (version == 8) {
        // Four 16-bit values: the block size is used; the second holds the minimum fragment
        // lengths for hosts when the third is one of their marks (which also says how the
        // entries match), and the fourth then the block of the compound level; otherwise
        // they are not read.
        std::vector<uint8_t> extra;
        if (!in.read(extra, 8))
            fail(ERR_IO);
        ByteReader er(extra.data(), extra.size());
        uint16_t minimums = 0, mark = 0;
        if (!er.u16le(h->block_size) || !er.u16le(minimums) || !er.u16le(mark))
            fail(ERR_IO);
        if (mark == MER_HYPH_MINIMUMS_MARK || mark == MER_HYPH_LONGEST_MARK) {
            h->left_min = static_cast<uint8_t>(minimums & 0xFF);
            h->right_min = static_cast<uint8_t>(minimums >> 8);
            h->longest_match = mark == MER_HYPH_LONGEST_MARK;
            if (!er.u16le(compound_block))
                fail(ERR_IO);
        }
        // Offsets are divided by the block size: a size of 0 cannot describe a file.
        if (h->block_size == 0)
            fail(ERR_IO);
    }

    const int width = version == 6 ? 2 : 4;
    std::vector<uint8_t> sizes_raw;
    if (!in.read(sizes_raw, 9 * width))
        fail(ERR_IO);
    uint64_t sizes[9];
    ByteReader sr(sizes_raw.data(), sizes_raw.size());
    for (uint64_t &v : sizes)
        if (!sr.uint_le(width, v))
            fail(ERR_IO);
    h->primary.count = static_cast<uint32_t>(sizes[0]);
    h->primary.text_size = static_cast<uint32_t>(sizes[1]);
    h->primary.index_size = static_cast<uint32_t>(sizes[2]);
    h->secondary.count = static_cast<uint32_t>(sizes[3]);
    h->secondary.text_size = static_cast<uint32_t>(sizes[4]);
    h->secondary.index_size = static_cast<uint32_t>(sizes[5]);
    const uint64_t record_size = sizes[6], string_size = sizes[7], string_count = sizes[8];

    std::vector<uint8_t> symbols;
    if (!in.read(symbols, 512))
        fail(ERR_IO);
    std::memcpy(h->symbols_a, symbols.data(), 256);
    std::memcpy(h->symbols_b, symbols.data() + 256, 256);

    read_table_index(in, h->primary, width);
    if (h->secondary.count > 0)
        read_table_index(in, h->secondary, width);
    if (record_size > 0) {
        std::vector<uint8_t> raw;
        if (!in.read(raw, record_size))
            fail(ERR_IO);
        parse_records(*h, raw);
    }
    if (string_size > 0) {
        if (!in.read(h->string_bytes, string_size))
            fail(ERR_IO);
        parse_strings(*h, string_count);
    }
    if (!mer_hyph_take_tables(h.get()))
        fail(ERR_LANGUAGE);

    read_table_texts(in, h->primary, start_block, h->block_size);
    if (h->secondary.count > 0)
        read_table_texts(in, h->secondary, start_block, h->block_size);
    mer_hyph_build_trie(*h, h->primary, h->primary.trie);
    mer_hyph_build_trie(*h, h->secondary, h->secondary.trie);
    if (compound_block != 0) {
        // The compound level: a pattern file of the same language further on in this one,
        // with no compound level of its own.
        if (compound_level)
            fail(ERR_IO);
        try {
            h->compound = read_file(in, start_block + compound_block, true);
        } catch (const OpenFailure &f) {
            // Whatever is wrong with it, it is a part of this file that breaks its rules.
            fail(f.status == ERR_ALLOC ? ERR_ALLOC : ERR_IO);
        }
        if (h->compound->language != h->language || h->compound->variant != h->variant)
            fail(ERR_IO);
    }
    return h;
}

mer_hyph *read_patterns(FILE *stream, uint32_t start_block, uint32_t *status) {
    uint64_t size = mer_fsize(stream);
    if (size == ~uint64_t(0)) {
        *status = ERR_IO;
        return nullptr;
    }
    PatternStream in(stream, size);
    try {
        return read_file(in, start_block, false).release();
    } catch (const OpenFailure &f) {
        *status = f.status;
    } catch (const std::bad_alloc &) {
        *status = ERR_ALLOC;
    } catch (const std::length_error &) {
        *status = ERR_ALLOC;
    }
    return nullptr;
}

mer_hyph *open_stream(FILE *stream, uint32_t start_block, uint32_t *status) {
    uint32_t ignored = 0;
    if (!status)
        status = &ignored;
    *status = MER_OK;
    if (!stream) {
        *status = ERR_OPEN;
        return nullptr;
    }
    mer_hyph *h = read_patterns(stream, start_block, status);
    // Every table lives in memory now; the stream is not kept.
    mer_fclose(stream);
    return h;
}

} // namespace

bool mer_hyph_take_tables(mer_hyph *handle) {
    handle->classtab = mer_cp_classtab(handle->language);
    handle->lowertab = mer_cp_lowertab(handle->language);
    handle->basetab = mer_cp_basetab(handle->language);
    // A byte is the code page's when converting it alone finds nothing improper; the count of
    // improper bytes of a word is the sum over its bytes.
    for (int b = 1; b < 256; ++b) {
        const char text[2] = {static_cast<char>(b), 0};
        uint16_t units[4];
        handle->word_byte[b] = mer_lang_valid(handle->language) &&
                               mer_cp_to_u(units, text, 4, nullptr, handle->language) == 0;
    }
    for (int b = 0; b < 256 && handle->basetab; ++b) {
        const uint8_t base = handle->basetab[b];
        handle->vowels[b] = std::strchr("aeiou", base) && base ? MER_HYPH_VOWEL
                            : base == 'y'                      ? MER_HYPH_Y
                                                               : 0;
    }
    return handle->classtab && handle->lowertab && handle->basetab;
}

mer_hyph *mer_u_hyphopen(const uint16_t *path, uint32_t start_block, uint32_t *status) {
    return open_stream(path ? mer_fopen_u(path, MER_OPEN_READ) : nullptr, start_block, status);
}

mer_hyph *mer_hyphopen(const char *path, uint32_t start_block, uint32_t *status) {
    return open_stream(path ? mer_fopen(path, MER_OPEN_READ) : nullptr, start_block, status);
}

mer_hyph *mer_hyphopen_memory(const uint8_t *data, size_t size, uint32_t start_block,
                              uint32_t *status) {
    // A stream over the caller's bytes, so that memory and files take one road.
    FILE *stream = nullptr;
    if (data && size > 0)
        stream = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!stream && data && size == 0) {
        uint32_t ignored = 0;
        (status ? *status : ignored) = ERR_IO;
        return nullptr;
    }
    return open_stream(stream, start_block, status);
}

void mer_hyphclose(mer_hyph *handle) { delete handle; }

int mer_hyph_language(const mer_hyph *handle) { return handle ? handle->language : 0; }
int mer_hyph_variant(const mer_hyph *handle) { return handle ? handle->variant : 0; }

int mer_hyph_minimums(const mer_hyph *handle, int *left, int *right) {
    const int l = handle ? handle->left_min : 0, r = handle ? handle->right_min : 0;
    if (left)
        *left = l;
    if (right)
        *right = r;
    return l || r;
}

mer_hyph *mer_hyph_create(int language, bool variant, uint8_t width,
                          const std::vector<mer_hyph_record> &records,
                          const std::vector<std::string> &suffixes) {
    if (!mer_lang_valid(static_cast<uint32_t>(language)))
        return nullptr;
    try {
        std::unique_ptr<mer_hyph> h(new mer_hyph);
        h->language = static_cast<uint8_t>(language);
        h->language32 = static_cast<uint32_t>(language);
        h->variant = variant ? 1 : 0;
        if (!mer_hyph_take_tables(h.get()))
            return nullptr;
        if (!records.empty()) {
            std::vector<const mer_hyph_record *> sorted;
            for (const auto &r : records)
                sorted.push_back(&r);
            std::sort(sorted.begin(), sorted.end(),
                      [](const mer_hyph_record *a, const mer_hyph_record *b) {
                          return std::strcmp(a->text.c_str(), b->text.c_str()) < 0;
                      });
            std::vector<uint8_t> raw{width};
            for (const mer_hyph_record *r : sorted) {
                for (uint8_t i = 0; i < width; ++i)
                    raw.push_back(i < r->data.size() ? r->data[i] : 0);
                raw.insert(raw.end(), r->text.begin(), r->text.end());
                raw.push_back(0);
            }
            parse_records(*h, raw);
        }
        if (!suffixes.empty()) {
            std::vector<std::string> reversed;
            for (const auto &s : suffixes)
                reversed.emplace_back(s.rbegin(), s.rend());
            std::sort(reversed.begin(), reversed.end());
            for (const auto &s : reversed) {
                h->string_bytes.insert(h->string_bytes.end(), s.begin(), s.end());
                h->string_bytes.push_back(0);
            }
            parse_strings(*h, reversed.size());
        }
        return h.release();
    } catch (...) {
        return nullptr;
    }
}

} // namespace quorlex
