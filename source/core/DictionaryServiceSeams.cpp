/*
 * Keeps the hooks for recognising a provider and creating a plug-in dictionary service. The public
 * functions all forward to one slot, which is given NoProviders as the source of its initial
 * hooks.
 */
#include "core/DictionaryServiceSeams.h"

#include "DictionaryService.h"
#include "core/SeamSlot.h"

namespace quorlex {

namespace {

DictionaryServiceSeams NoProviders() {
    DictionaryServiceSeams seams;
    seams.isMeridianProvider = [](IProvider *) { return false; };
    // The answer is an empty pointer, not an exception, so a caller has to test it before use.
    seams.createPlugInDictionaryService = [](IProvider *, const std::string &) {
        return boost::shared_ptr<DictionaryService>();
    };
    return seams;
}

SeamSlot<DictionaryServiceSeams> &Slot() { return SeamSlotOf(&NoProviders); }

} // namespace

DictionaryServiceSeams DefaultDictionaryServiceSeams() { return Slot().Defaults(); }

void InstallDefaultDictionaryServiceSeams(const DictionaryServiceSeams &seams) {
    Slot().InstallDefaults(seams);
}

DictionaryServiceSeams CurrentDictionaryServiceSeams() { return Slot().Current(); }

void SetDictionaryServiceSeams(const DictionaryServiceSeams &seams) { Slot().Set(seams); }

void ResetDictionaryServiceSeams() { Slot().Reset(); }

} // namespace quorlex
