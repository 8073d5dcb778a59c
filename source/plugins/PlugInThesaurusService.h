#pragma once
// PlugInThesaurusService: the thesaurus service of a plug-in provider: looks words up in the
// plug-in's thesaurus and copies the answer into a PlugInThesaurusWord. Plug-in thesauri take
// no part in user dictionaries. Used by the thread that made it.

#include "ThesaurusService.h"
#include "plugin-api/PlugInInterfaces.h"

#include <boost/intrusive_ptr.hpp>

#include <string>

namespace quorlex {

class PlugInThesaurusService : public ThesaurusService {
public:
    // thesaurus holds the reference QueryInterface gave, which the service takes over.
    // LM_exception(-501, "PlugInThesaurus") when the plug-in cannot look words up for the
    // locale.
    PlugInThesaurusService(IProvider *provider,
                           boost::intrusive_ptr<IQVPThesaurus> const &thesaurus,
                           std::string const &locale);
    ~PlugInThesaurusService() override;

    // The word's meanings; null when the plug-in fails or knows none. Everything the plug-in
    // delivers is copied and freed.
    IThesaurusWord *LookUp(LM_UniString const &word) override;
    // Always empty.
    void GetSuggestions(LM_UniString const &word, std::vector<LM_UniString> &out) override;

    unsigned short GetLanguage() const { return language; }
    std::string const &GetLocale() const { return locale; }

private:
    boost::intrusive_ptr<IQVPThesaurus> thesaurus;
    unsigned short language;
    std::string locale;
};

} // namespace quorlex
