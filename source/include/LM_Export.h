#pragma once
// Marks the classes and functions that libquorlex.so exports; everything else is hidden.
#define LM_EXPORT __attribute__((visibility("default")))
