#pragma once
// The services a provider offers, by the numbers that hosts, providers and plug-in bundles use
// for them (ServiceType), and the two sub-kinds of the user-dictionary service.
// Concurrency: constants only.

namespace quorlex {

typedef unsigned short ServiceType;

constexpr ServiceType kServiceTypeSpelling = 0;
constexpr ServiceType kServiceTypeHyphenation = 1;
constexpr ServiceType kServiceTypeThesaurus = 2;
constexpr ServiceType kServiceTypeUserDictionary = 3;
// How many service types there are; every number from here up names none.
constexpr ServiceType kServiceTypeCount = 4;

// The sub-kinds of the user-dictionary service: languages whose spelling (hyphenation) may
// use a provider's user dictionaries.
constexpr unsigned short kUserDictionaryForSpelling = 0;
constexpr unsigned short kUserDictionaryForHyphenation = 1;
// The sub-kind given with a language of the other services, which have none.
constexpr unsigned short kNoSubKind = 0;

} // namespace quorlex
