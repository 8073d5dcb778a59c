#pragma once
// The generated letter tables behind chartables.h (chartables_tables.cpp, made by
// tools/mkchartables). Only chartables.cpp reads them directly.
// Concurrency: Fixed tables: any threads at once.

#include <cstdint>

#include "engine/text/chartables.h"

namespace quorlex::chartables {

constexpr uint32_t kCodePages = 10;
constexpr uint32_t kLanguages = 39;

extern const uint8_t kClass[kCodePages][256];
extern const uint8_t kLower[kCodePages][256];
extern const uint8_t kBase[kCodePages][256];
extern const uint8_t kUpper[kCodePages][256];

// Character tables; languages that share a table share a row.
extern const uint32_t kLangTableCount;
extern const uint8_t kLangTables[][256];
extern const uint8_t kLangTableRow[kLanguages];
extern const uint8_t kAccentKind[kLanguages];

extern const mer_compose_table kCompose[kCodePages];

} // namespace quorlex::chartables
