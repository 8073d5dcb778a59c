/*
 * Both constructors leave the handle null, which MerCoreLex reads as not yet opened.
 */
#include "meridian/MerDictionaryBase.h"

namespace quorlex {

MerDictionaryBase::MerDictionaryBase() : handle(nullptr) {}

MerDictionaryBase::MerDictionaryBase(const FileURL &path) : path(path), handle(nullptr) {}

MerDictionaryBase::~MerDictionaryBase() = default;

} // namespace quorlex
