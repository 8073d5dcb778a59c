/*
 * Tries each file of two folders with one kind of opener after another, keeping the phonetic, core
 * and hyphenation handles whose language matches and closing the others. Phonetic data has a first
 * pass of its own, because a main lexicon is opened with a phonetic handle. The handles and the
 * cache stay with the object until its destructor, and a search path covers the lexicons opened so
 * far.
 */
#include "data_folder.h"

#include <algorithm>
#include <dirent.h>
#include <set>
#include <sys/stat.h>

#include "engine/rules/language_lexicon.h"

namespace quorlex::tools {

namespace {

std::vector<std::string> FolderFiles(const std::string &folder) {
    std::vector<std::string> out;
    DIR *d = opendir(folder.c_str());
    if (!d)
        return out;
    while (dirent *e = readdir(d)) {
        const std::string path = folder + "/" + e->d_name;
        struct stat st;
        // The dot test drops "." and ".." along with hidden files; stat follows links, so a link
        // to a regular file counts.
        if (e->d_name[0] != '.' && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            out.push_back(path);
    }
    closedir(d);
    // readdir promises no order; sorting makes the order of opening, and with it the order in the
    // search path, repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

DataFolder::~DataFolder() {
    // The main lexicons were opened with the cache and a phonetic handle, so they close before
    // both.
    for (auto *l : lexicons)
        mer_lexclose(l);
    for (auto *c : cores)
        mer_corelexclose(c);
    for (auto *h : hyphs)
        mer_hyphclose(h);
    for (auto *p : phons)
        mer_phon_free(p);
    mer_cache_free(cache);
}

void DataFolder::Open(const std::string &folder, std::uint32_t language, bool hyphenation) {
    if (!cache)
        cache = mer_cache_create(32, 64);
    auto files = FolderFiles(folder);
    for (const auto &f : FolderFiles(folder + "/Providers/Meridian/11.00"))
        files.push_back(f);
    std::set<std::string> used;
    std::uint32_t status = 0;
    for (const auto &f : files)
        if (mer_phon *p = mer_phon_alloc(f.c_str(), 0, &status)) {
            if (p->language == language) {
                phons.push_back(p);
                used.insert(f);
            } else {
                mer_phon_free(p);
            }
        }
    for (const auto &f : files) {
        if (used.count(f))
            continue;
        if (mer_corelex *c = mer_corelexopen(f.c_str(), 0, &status)) {
            if (c->language == language) {
                cores.push_back(c);
                used.insert(f);
                continue;
            }
            mer_corelexclose(c);
        }
        if (mer_hyph *h = hyphenation ? mer_hyphopen(f.c_str(), 0, &status) : nullptr) {
            if (static_cast<std::uint32_t>(mer_hyph_language(h)) == language) {
                hyphs.push_back(h);
                used.insert(f);
                continue;
            }
            mer_hyphclose(h);
        }
        // The language is not compared here: every handle in phons already has the wanted one. The
        // first that opens the file settles it, and without phonetic data no main lexicon is
        // opened.
        for (mer_phon *p : phons)
            if (mer_lex *l = mer_lexopen(f.c_str(), 0, cache, p, &status)) {
                // A thesaurus shares the main lexicon's container but is no word list to
                // spell or correct with.
                if (l->flags & MER_LEX_THESAURUS) {
                    mer_lexclose(l);
                    break;
                }
                lexicons.push_back(l);
                used.insert(f);
                break;
            }
    }
}

mer_searchpath *DataFolder::SearchPath() const {
    mer_searchpath *path = mer_searchpath_create(lexicons.size() + cores.size());
    if (!path)
        return nullptr;
    for (auto *c : cores)
        mer_searchpath_add(c, 0, MER_SEARCH_DEFAULT, path);
    for (auto *l : lexicons)
        mer_searchpath_add(l, 0, MER_SEARCH_DEFAULT, path);
    return path;
}

} // namespace quorlex::tools
