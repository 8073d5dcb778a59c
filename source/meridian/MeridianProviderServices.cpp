// The built-in provider's service factories and its user-dictionary file operations.
#include "meridian/MeridianProvider.h"

#include "DictionaryService.h"
#include "LM_exception.h"

namespace quorlex {

namespace {
// The services are built over the user-dictionary manager, which the provider does not have
// yet: every factory reports the service as not supported.
[[noreturn]] void NotSupported() { throw LM_exception(-202, "Service not supported"); }
} // namespace

SpellingService *MeridianProvider::CreateSpellingService(unsigned short, unsigned short) {
    NotSupported();
}

SpellingService *MeridianProvider::CreateSpellingService(std::string const &locale,
                                                         unsigned short mode) {
    return CreateSpellingService(ResolveLanguage(locale), mode);
}

HyphenService *MeridianProvider::CreateHyphenationService(unsigned short, unsigned short) {
    NotSupported();
}

HyphenService *MeridianProvider::CreateHyphenationService(std::string const &locale,
                                                          unsigned short mode) {
    return CreateHyphenationService(ResolveLanguage(locale), mode);
}

ThesaurusService *MeridianProvider::CreateThesaurusService(unsigned short, unsigned short) {
    NotSupported();
}

boost::shared_ptr<DictionaryService> MeridianProvider::CreateDictionaryService(IDictionarySet *,
                                                                               IDictionarySet *) {
    NotSupported();
}

void MeridianProvider::ExportUserDictionary(IDictionary *dictionary, LM_FileSpec &path) {
    ExportUserDictionaryFile(dictionary, path);
}

unsigned long MeridianProvider::ExportUserDictionaryFile(IDictionary *, LM_FileSpec &) {
    NotSupported();
}

IDictionary *MeridianProvider::OpenUserDictionary(LM_FileSpec const &path, LM_UniString const &name,
                                                  std::string const &locale) {
    return OpenUserDictionaryFile(path, name, locale, true);
}

IDictionary *MeridianProvider::OpenUserDictionaryFile(const LM_FileSpec &, const LM_UniString &,
                                                      const std::string &, bool) {
    NotSupported();
}

void MeridianProvider::NotifyDictionariesChanged(unsigned short) {}

} // namespace quorlex
