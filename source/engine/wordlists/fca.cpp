/*
 * Loads the character-class data used to propose corrections and runs the search that finds trie
 * words close to a given one. Opening, from a path or from memory, ends in one loader that checks
 * the header, copies the lexicon and derives class and similarity tables for the 256 byte values.
 * A lookup turns the word into classes and walks the trie with an alignment automaton, first as
 * typed and then with the other first letters the data allows. The matches share one list, which
 * is sorted, scored and handed to the callback. A lookup does not change the lexicon; its working
 * state lives in the call.
 */
#include "engine/wordlists/fca.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/base/byte_reader.h"
#include "engine/base/file.h"
#include "engine/base/languages.h"
#include "engine/base/status.h"
#include "engine/text/chartables.h"
#include "engine/wordlists/tri.h"

namespace quorlex {

namespace {

// One group byte for each byte value from 32 to 255 makes 224 entries. Lower values have no entry
// and keep mask 0.
constexpr std::size_t kBlock224 = 224;

// The string of key `key` in a keyed string table (pairs of offset and key, ended by key 0;
// each string runs from its offset to the next pair's offset). Empty when there is none.
std::string keyed_string(const std::uint8_t *table, std::size_t size, std::uint8_t key) {
    if (table == nullptr || key == 0)
        return {};
    ByteReader r(table, size);
    std::uint8_t offset = 0, k = 0;
    while (r.u8(offset) && r.u8(k) && k != 0) {
        if (k != key)
            continue;
        // A string ends where the following pair's offset points, so the closing pair with key 0
        // must still carry an offset. With the bytes 4, K, 6, 0, x, y, key K has offset 4 and the
        // next offset is 6, which gives "xy".
        std::uint8_t next = 0;
        if (!r.u8_at(r.position(), next) || next < offset || next > size)
            return {};
        return std::string(reinterpret_cast<const char *>(table) + offset, next - offset);
    }
    return {};
}

// Checks a keyed string table and returns its size (up to the pair with key 0, and the
// strings it names); 0 when it is malformed.
std::size_t check_keyed_table(const std::uint8_t *data, std::size_t total, std::size_t at) {
    // Offset 0 means that the table is absent. That is not an error: the loader leaves the pointer
    // null and keyed_string then returns nothing.
    if (at == 0 || at >= total)
        return 0;
    // Offsets are single bytes, so 256 bytes cover what they can reach. The value returned is this
    // limit, the room left in the lexicon capped at 256, and keyed_string tests a string's end
    // against it.
    const std::size_t limit = total - at < 256 ? total - at : 256;
    ByteReader r(data + at, limit);
    std::uint8_t offset = 0, key = 0;
    while (r.u8(offset) && r.u8(key)) {
        if (offset > limit)
            return 0;
        if (key == 0)
            return limit;
    }
    return 0;
}

// Builds the handle from a complete image in memory. The bytes are copied, so the caller keeps its
// buffer and may release it afterwards. Nothing is allocated before the header checks pass, so the
// early returns have nothing to free.
mer_fca *load(const std::uint8_t *bytes, std::size_t size, std::uint32_t *status) {
    ByteReader r(bytes, size);
    char magic[4];
    if (!r.bytes(magic, 4)) {
        *status = ERR_IO;
        return nullptr;
    }
    if (std::memcmp(magic, "FCA1", 4) != 0) {
        *status = ERR_VERSION;
        return nullptr;
    }
    std::uint32_t total = 0;
    std::uint16_t o1 = 0, o2 = 0, o3 = 0, o4 = 0, v20 = 0;
    std::uint8_t language = 0, v1 = 0, v2 = 0, k0 = 0, k1 = 0, e = 0;
    if (!r.u32le(total) || !r.skip(4) || !r.u16le(o1) || !r.u16le(o2) || !r.u16le(o3) ||
        !r.u16le(o4) || !r.u16le(v20) || !r.u8(language) || !r.skip(3) || !r.u8(v1) || !r.skip(1) ||
        !r.u8(v2) || !r.u8(k0) || !r.u8(k1) || !r.u8(e)) {
        *status = ERR_IO;
        return nullptr;
    }
    if (!mer_lang_valid(language)) {
        *status = ERR_LANGUAGE;
        return nullptr;
    }
    if (total < MER_FCA_HEADER || total > size) {
        *status = ERR_IO;
        return nullptr;
    }
    // The class tables: the 224-byte block, the class masks and the three-byte entries.
    const std::size_t masks = k1 >= k0 ? std::size_t(k1 - k0 + 1) : 0;
    // Bounds the table reads further down, in size_t so that 16-bit offsets cannot wrap. With k0 =
    // 1, k1 = 5 and e = 9 the tables need 224 + 2 x 5 + 3 x 10 = 264 bytes from o1. The keyed
    // tables are checked later, because a bad one costs just the alternatives and not the whole
    // lexicon.
    if (o1 < MER_FCA_HEADER || k1 < k0 ||
        std::size_t(o1) + kBlock224 + 2 * masks + 3 * (std::size_t(e) + 1) > total ||
        (o4 != 0 && std::size_t(o4) + 256 > total)) {
        *status = ERR_IO;
        return nullptr;
    }
    mer_fca *fca = new (std::nothrow) mer_fca();
    std::uint8_t *data = new (std::nothrow) std::uint8_t[total];
    // Either allocation can fail alone. Deleting a null pointer does nothing, so one branch frees
    // whichever succeeded.
    if (fca == nullptr || data == nullptr) {
        delete fca;
        delete[] data;
        *status = ERR_ALLOC;
        return nullptr;
    }
    std::memcpy(data, bytes, total);
    fca->kind = MER_KIND_FCA;
    fca->language = language;
    fca->total = total;
    fca->o1 = o1;
    fca->o2 = o2;
    fca->o3 = o3;
    fca->o4 = o4;
    fca->value20 = v20;
    fca->v1 = v1;
    fca->v2 = v2;
    fca->k0 = k0;
    fca->k1 = k1;
    fca->entries = e;
    fca->data = data;
    const std::uint8_t *lower = mer_cp_lowertab(language);
    const std::uint8_t *base = mer_cp_basetab(language);
    // The lexicon's own class table wins when o4 is nonzero. Otherwise a byte goes through the
    // base table and then the lower table of its language, and without those it is its own class.
    for (int c = 0; c < 256; ++c) {
        if (o4 != 0)
            fca->char_class[c] = data[o4 + c];
        else if (lower != nullptr && base != nullptr)
            fca->char_class[c] = lower[base[c]];
        else
            fca->char_class[c] = static_cast<std::uint8_t>(c);
        fca->char_mask[c] = 0;
        if (c >= 32) {
            // The group byte selects a 16-bit mask stored low byte first: with k0 = 3 and g = 5 it
            // lies at o1 + 224 + 4. A group of 0 or outside k0 to k1 leaves the mask 0, which
            // shares no bit with another and so counts as unlike.
            const std::uint8_t g = data[o1 + c - 32];
            if (g >= k0 && g <= k1 && g != 0) {
                const std::size_t at = o1 + kBlock224 + 2 * std::size_t(g - k0);
                fca->char_mask[c] = static_cast<std::uint16_t>(data[at] | data[at + 1] << 8);
            }
        }
    }
    // The walk treats class 0 as matching nothing. A class table from the lexicon could give byte
    // 0 another class, so it is reset after the loop.
    fca->char_class[0] = 0;
    if (std::size_t n = check_keyed_table(data, total, o2)) {
        fca->first_alt = data + o2;
        fca->first_alt_size = n;
    }
    if (std::size_t n = check_keyed_table(data, total, o3)) {
        fca->second_alt = data + o3;
        fca->second_alt_size = n;
    }
    return fca;
}

// Closes the stream on every way out, failures included. The header is read first to learn the
// total, so that the buffer is no larger than what the file holds after start; load then checks
// the image in full.
mer_fca *load_stream(std::FILE *stream, std::uint32_t start, std::uint32_t *status) {
    const std::uint64_t size = mer_fsize(stream);
    std::uint8_t header[MER_FCA_HEADER];
    // The 64-bit sum keeps a large start from wrapping, and passing this test means that size -
    // start further down cannot go below zero.
    if (size == ~std::uint64_t(0) || size < start + std::uint64_t(MER_FCA_HEADER) ||
        mer_fseek(stream, start) != 0 || !mer_fread_exact(header, sizeof header, stream)) {
        mer_fclose(stream);
        *status = ERR_IO;
        return nullptr;
    }
    if (std::memcmp(header, "FCA1", 4) != 0) {
        mer_fclose(stream);
        *status = ERR_VERSION;
        return nullptr;
    }
    std::uint32_t total = 0;
    ByteReader(header + 4, 4).u32le(total);
    if (total < MER_FCA_HEADER || total > size - start) {
        mer_fclose(stream);
        *status = ERR_IO;
        return nullptr;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes.resize(total);
    } catch (const std::bad_alloc &) {
        mer_fclose(stream);
        *status = ERR_ALLOC;
        return nullptr;
    }
    const bool read = mer_fseek(stream, start) == 0 && mer_fread_exact(bytes.data(), total, stream);
    mer_fclose(stream);
    if (!read) {
        *status = ERR_IO;
        return nullptr;
    }
    return load(bytes.data(), bytes.size(), status);
}

// Reads the lexicon from a stream just opened (null when it could not be), which it closes.
mer_fca *open_stream(std::FILE *stream, std::uint32_t start, std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (stream == nullptr) {
        *status = ERR_OPEN;
        return nullptr;
    }
    return load_stream(stream, start, status);
}

// A trie word the automaton accepted, with its word number, the class of its final state and a
// closeness from 0 to 127 that ranks it within that class.
struct Candidate {
    std::string text;
    std::uint32_t number;
    int cls;
    int bucket;
};

// Runs the alignment automaton along the trie for one spelling of the word's classes.
class AlignmentWalk : public mer_hsp_visitor {
public:
    // The lexicon and the three vectors are held by pointer or reference and must outlive the
    // walk. Several walks may fill one found list, so the limit and the duplicate test hold across
    // them.
    AlignmentWalk(const mer_fca *fca, const std::vector<std::uint8_t> &classes,
                  const std::vector<std::uint8_t> &letters, int penalty,
                  std::vector<Candidate> &found)
        : fca_(fca), classes_(classes), letters_(letters), penalty_(penalty), found_(found) {
        state_[0] = 0;
        pos_[0] = 0;
    }

    // Entry d of state_ and pos_ describes the automaton after d letters; a letter at depth d
    // reads entry d and writes entry d + 1. Siblings thus start again from their parent's entry
    // with nothing to undo. Returning false makes the trie walk skip all words below this letter.
    bool enter(std::uint16_t character, int depth) override {
        if (depth >= MER_HSP_MAX_DEPTH || full())
            return false;
        const std::uint8_t cls = character < 256 ? fca_->char_class[character] : 0;
        std::uint8_t state = state_[depth];
        std::size_t p = pos_[depth];
        // The step repeats on the same character until the automaton consumes it.
        for (int guard = 0; guard < 4; ++guard) {
            const bool a = cls != 0 && p < classes_.size() && classes_[p] == cls;
            const bool b = cls != 0 && p + 1 < classes_.size() && classes_[p + 1] == cls;
            // Take the word "abcd" and the trie word "acbd", with four distinct classes. After a,
            // the letter c matches at p + 1 and gives state 3 with p = 1. The letter b moves to
            // state 6 and p = 2 unconsumed, then repeats and is consumed into state 8. The letter
            // d matches at p + 1, which gives state 12 and p = 4: accepted with class 2.
            const mer_fca_step step = mer_fca_next(state, a, b);
            state = step.next;
            p += step.advance;
            if (state == MER_FCA_REJECT || p > classes_.size() + 1)
                return false;
            if (step.consumed)
                break;
        }
        state_[depth + 1] = state;
        pos_[depth + 1] = p;
        text_[depth] = static_cast<char>(character & 0xFF);
        return true;
    }

    void word(std::uint32_t number, int depth) override {
        if (depth <= 0 || full())
            return;
        const std::uint8_t state = state_[depth];
        if (state >= MER_FCA_STATES || mer_fca_accept_class[state] < 0)
            return;
        // State 3 has seen a skipped letter of the word and the one after it without yet
        // advancing past them: its word position lags by two.
        const std::size_t lag = state == 3 ? 2 : 0;
        // The whole word must be used up. For the word "ab" and the trie word "b", the walk ends
        // in state 3 at position 0, and 0 + 2 equals the length 2, so "b" is accepted with class
        // 5.
        if (pos_[depth] + lag != classes_.size())
            return;
        Candidate c;
        c.text.assign(text_, static_cast<std::size_t>(depth));
        c.number = number;
        c.cls = mer_fca_accept_class[state];
        c.bucket = bucket_of(c.text);
        // A word met by an earlier walk keeps what that walk found: the word as typed is
        // walked first.
        for (const Candidate &old : found_)
            if (old.text == c.text)
                return;
        found_.push_back(c);
    }

private:
    bool full() const { return found_.size() >= std::size_t(MER_FCA_MAX_CANDIDATES); }

    // Within a class, candidates whose differing letters are alike come first.
    int bucket_of(const std::string &text) const {
        // Letters are compared by index and not by the automaton's alignment, so one missing
        // letter also costs at the places after it. For "ab" against "b" with penalty 0 and unlike
        // letters the result is 127 - 8 - 4 = 115.
        int bucket = 127 - penalty_;
        const std::size_t n = text.size() < letters_.size() ? text.size() : letters_.size();
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint8_t x = static_cast<std::uint8_t>(text[i]);
            const std::uint8_t y = letters_[i];
            if (fca_->char_class[x] == fca_->char_class[y])
                continue;
            bucket -= (fca_->char_mask[x] & fca_->char_mask[y]) ? 2 : 8;
        }
        const std::size_t diff = text.size() > letters_.size() ? text.size() - letters_.size()
                                                               : letters_.size() - text.size();
        bucket -= static_cast<int>(4 * diff);
        return bucket < 0 ? 0 : (bucket > 127 ? 127 : bucket);
    }

    const mer_fca *fca_;
    const std::vector<std::uint8_t> &classes_;
    const std::vector<std::uint8_t> &letters_;
    int penalty_;
    std::vector<Candidate> &found_;
    std::uint8_t state_[MER_HSP_MAX_DEPTH + 1];
    std::size_t pos_[MER_HSP_MAX_DEPTH + 1];
    char text_[MER_HSP_MAX_DEPTH + 1];
};

} // namespace

mer_fca *mer_fca_load_bytes(const std::uint8_t *data, std::size_t size, std::uint32_t *status) {
    std::uint32_t ignored = 0;
    if (status == nullptr)
        status = &ignored;
    *status = MER_OK;
    if (data == nullptr) {
        *status = ERR_IO;
        return nullptr;
    }
    return load(data, size, status);
}

mer_fca *mer_u_fcaopen(const std::uint16_t *path, std::uint32_t start, std::uint32_t *status) {
    return open_stream(mer_fopen_u(path, MER_OPEN_READ), start, status);
}

mer_fca *mer_fcaopen(const char *path, std::uint32_t start, std::uint32_t *status) {
    return open_stream(mer_fopen(path, MER_OPEN_READ), start, status);
}

// The keyed table pointers lead into data, so they are not freed on their own and are dead after
// this call.
void mer_fcaclose(mer_fca *fca) {
    if (fca == nullptr)
        return;
    delete[] fca->data;
    delete fca;
}

int mer_fca_lookup(mer_fca *fca, mer_hsp *hsp, mer_score_fn callback, const std::uint8_t *word,
                   void *context) {
    if (fca == nullptr || hsp == nullptr || callback == nullptr || word == nullptr)
        return 0;
    const std::size_t length = std::strlen(reinterpret_cast<const char *>(word));
    if (length == 0 || length >= MER_HSP_MAX_DEPTH)
        return 0;
    std::vector<std::uint8_t> letters(word, word + length);
    // The automaton compares classes, while letters keeps the typed bytes for the bucket, also in
    // the walks that try another first letter.
    std::vector<std::uint8_t> classes(length);
    for (std::size_t i = 0; i < length; ++i)
        classes[i] = fca->char_class[word[i]];
    std::vector<Candidate> found;
    {
        AlignmentWalk walk(fca, classes, letters, 0, found);
        mer_hsp_walk(hsp, walk);
    }
    // Words that begin with a letter the first keyed table gives as standing for the word's
    // first letter (a "c" for a "k"), measured as if they began with it.
    const std::string alternatives = keyed_string(fca->first_alt, fca->first_alt_size, classes[0]);
    for (char alternative : alternatives) {
        // Just the first class is exchanged; the rest must still align. The penalty of 8 starts
        // these words at 119 instead of 127, so with equal differences they rank below those of
        // the first walk.
        std::vector<std::uint8_t> other = classes;
        other[0] = static_cast<std::uint8_t>(alternative);
        if (other[0] == 0 || other[0] == classes[0])
            continue;
        AlignmentWalk walk(fca, other, letters, 8, found);
        mer_hsp_walk(hsp, walk);
    }
    // By class from the highest down, best bucket first, and in the order found within one.
    std::stable_sort(found.begin(), found.end(), [](const Candidate &x, const Candidate &y) {
        return x.cls != y.cls ? x.cls > y.cls : x.bucket > y.bucket;
    });
    int reported = 0;
    std::uint32_t threshold = 0;
    for (const Candidate &c : found) {
        // Class 5 with word number 3 scores 248 x 256 + 6 = 63494. Class 4 with number 900 scores
        // 242 x 256 + 1800 = 63752, so scores need not fall along the sorted list. That is why a
        // score below the threshold skips one candidate and does not end the loop.
        const std::uint32_t score = mer_fca_class_weight[c.cls] * 256u + 2u * c.number;
        if (score < threshold)
            continue;
        // The callback can raise the threshold through the pointer and so suppress weaker
        // candidates that follow. The text belongs to the local list and is gone once the lookup
        // returns.
        callback(reinterpret_cast<const std::uint8_t *>(c.text.c_str()), c.number, score, context,
                 &threshold);
        ++reported;
    }
    return reported;
}

} // namespace quorlex
