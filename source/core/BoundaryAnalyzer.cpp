/*
 * Gives the analyzers' base class its out-of-line virtual destructor.
 */
#include "core/BoundaryAnalyzer.h"

namespace quorlex {

BoundaryAnalyzer::~BoundaryAnalyzer() = default;

} // namespace quorlex
