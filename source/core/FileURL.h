#pragma once
// The path class is part of the exported interface (folder enumeration hands it to hosts);
// library code may include it by this name as well.
#include "../include/FileURL.h"
