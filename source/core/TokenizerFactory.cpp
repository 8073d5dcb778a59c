#include "ITokenizer.h"

#include "core/DefaultBoundaryAnalyzer.h"
#include "core/KhmerTokenizer.h"
#include "core/ThaiBoundaryAnalyzer.h"
#include "core/WGXTokenizer.h"

#include <memory>

namespace quorlex {

ITokenizer::~ITokenizer() = default;

ITokenizer *ITokenizer::createInstance(std::string const &locale) {
    // Exact names only: another spelling of them gets the default tokenizer.
    if (locale == "km_KH")
        return new KhmerTokenizer(locale);
    if (locale == "th_TH")
        return new WGXTokenizer(std::make_unique<ThaiBoundaryAnalyzer>(locale));
    return new WGXTokenizer(std::make_unique<DefaultBoundaryAnalyzer>(locale));
}

} // namespace quorlex
