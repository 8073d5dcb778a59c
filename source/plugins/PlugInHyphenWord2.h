#pragma once
// PlugInHyphenWord2: the hyphenation result of a plug-in hyphenation service: the word, its
// points, and the means to cut it at a point. It holds its own reference to the plug-in's
// hyphenator, so it can cut after the service is gone. Used by one thread at a time.

#include "HyphenPoint.h"
#include "IHyphenWord.h"
#include "LM_UniString.h"
#include "plugin-api/PlugInInterfaces.h"

#include <boost/intrusive_ptr.hpp>

#include <vector>

namespace quorlex {

class PlugInHyphenWord2 : public IHyphenWord {
public:
    PlugInHyphenWord2(LM_UniString const &word,
                      boost::intrusive_ptr<IQVPHyphenation> const &hyphenator,
                      std::vector<HyphenPoint> const &points);
    ~PlugInHyphenWord2() override;

    iterator begin() const override;
    iterator end() const override;
    unsigned GetPointCount() const override;
    void Release() override;
    // A point from the user's words splits the text after its position (the whole word and an
    // empty suffix at or past the end); any other point is cut by the plug-in, which may change
    // spelling at the break. False, with both strings unchanged, when the plug-in refuses or the
    // iterator is this result's end. What the plug-in throws leaves as LM_exception(-501).
    bool CutWord(iterator point, LM_UniString &prefix, LM_UniString &suffix) override;

private:
    bool Cut(iterator point, LM_UniString &prefix, LM_UniString &suffix);

    boost::intrusive_ptr<IQVPHyphenation> hyphenator;
    std::vector<HyphenationPoint> points;
    LM_UniString word;
};

} // namespace quorlex
