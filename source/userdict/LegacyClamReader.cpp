#include "userdict/LegacyClamReader.h"

#include "engine/base/languages.h"
#include "engine/base/page_cache.h"
#include "engine/lexicon/phonetic.h"
#include "engine/text/codepage.h"
#include "engine/wordlists/clam.h"
#include "platform/FileDescriptor.h"
#include "platform/RegularFile.h"
#include "stores/MerUnitTranslation.h"

#include <cstdint>
#include <cstring>
#include <memory>

namespace quorlex {

namespace {

const char kPhoneticDataSuffix[] = "phon.env";
// The page cache of one read: five buffers over ten slots.
constexpr int kCacheBuffers = 5;
constexpr int kCacheSlots = 10;
// One entry as the engine hands it out; the last byte always stays zero.
constexpr std::size_t kEntryBufferSize = 256;

struct PathFree {
    void operator()(unsigned short *path) const { FileURL::FreeUniCharPath(path); }
};
struct PhonFree {
    void operator()(mer_phon *phon) const { mer_phon_free(phon); }
};
struct CacheFree {
    void operator()(mer_cache *cache) const { mer_cache_free(cache); }
};
struct ClamClose {
    void operator()(mer_clam *clam) const { mer_clamclose(clam); }
};

typedef std::unique_ptr<unsigned short, PathFree> UniPath;

} // namespace

FileURL LegacyPhoneticDataFile(const FileURL &dataFolder, const std::string &folderCode) {
    return FileURL(dataFolder, folderCode + kPhoneticDataSuffix);
}

short ReadLegacyClamWords(const FileURL &clamFile, const FileURL &dataFolder,
                          const std::string &folderCode, std::vector<LM_UniString> &words,
                          unsigned *refused) {
    int opened = -1;
    struct stat st;
    if (clamFile.IsEmpty() ||
        platform::OpenRegularFile(clamFile.GetPath(), platform::FinalLink::Follow, opened, st) != 0)
        return kLegacyClamNotOpened;
    const platform::FileDescriptor fd(opened);
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kLegacyFileLimit)
        return kLegacyClamNotOpened;
    return ReadLegacyClamDescriptor(fd.get(), clamFile.GetPath(), dataFolder, folderCode, words,
                                    refused);
}

short ReadLegacyClamDescriptor(int fd, const std::string &filePath, const FileURL &dataFolder,
                               const std::string &folderCode, std::vector<LM_UniString> &words,
                               unsigned *refused) {
    // Freed after the clam that uses it is closed.
    std::unique_ptr<mer_phon, PhonFree> phon;
    std::uint32_t status = 0;
    const UniPath phonPath(LegacyPhoneticDataFile(dataFolder, folderCode).CopyUniCharPath());
    phon.reset(phonPath ? mer_u_phon_alloc(phonPath.get(), 0, &status) : nullptr);
    if (!phon || status != 0)
        return kLegacyClamNoPhoneticData;

    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return kLegacyClamNotOpened;
    return ReadLegacyClamEntries(platform::PathOfDescriptor(fd, filePath), phon.get(),
                                 mer_lang_id(folderCode.c_str()),
                                 static_cast<std::size_t>(st.st_size), words, refused);
}

short ReadLegacyClamEntries(const std::string &clamPath, mer_phon *phonetic, std::uint32_t language,
                            std::size_t maxEntries, std::vector<LM_UniString> &words,
                            unsigned *refused) {
    // Declared in this order, so the clam closes before the cache it uses is freed.
    std::unique_ptr<mer_cache, CacheFree> cache;
    std::unique_ptr<mer_clam, ClamClose> clam;
    cache.reset(mer_cache_create(kCacheBuffers, kCacheSlots));
    if (!cache)
        return kLegacyClamNoPageCache;

    const UniPath path(FileURL(clamPath).CopyUniCharPath());
    std::uint32_t status = 0;
    clam.reset(path ? mer_u_clamopen(path.get(), MER_CLAM_READONLY, cache.get(), phonetic, &status)
                    : nullptr);
    if (!clam || status != 0)
        return kLegacyClamNotOpened;

    std::vector<LM_UniString> read;
    unsigned left = 0;
    char entry[kEntryBufferSize];
    std::uint16_t units[kEntryBufferSize];
    mer_clam_rewind(clam.get());
    std::size_t entries = 0;
    while (mer_clam_next(entry, sizeof entry, clam.get())) {
        // A file holds fewer entries than bytes: a walk that finds more goes round in circles.
        if (++entries > maxEntries)
            return kLegacyClamNotOpened;
        entry[kEntryBufferSize - 1] = 0;
        // An 8-bit entry never needs more units than bytes.
        units[0] = 0;
        mer_cp_to_u(units, entry, kEntryBufferSize, nullptr, language);
        const LM_UniString word(units);
        if (word.length() == 0)
            continue;
        if (MerHasOnlyEngineMarks(word))
            read.push_back(MerTranslateToWordListUnits(word));
        else
            ++left;
    }
    // A structure that breaks off while it is walked is as unreadable as one that cannot be
    // opened: nothing of it is taken.
    if (mer_clam_error(clam.get()) != 0)
        return kLegacyClamNotOpened;
    words.insert(words.end(), read.begin(), read.end());
    if (refused)
        *refused += left;
    return kLegacyClamRead;
}

} // namespace quorlex
