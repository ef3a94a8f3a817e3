// The image table of the script host: 2000 slots of surfaces.
#pragma once

#include "binding/IndexTable.h"
#include "raster/Surface.h"

using ImageTable = IndexTable<Surface, 2000>;

inline constexpr MessagePair kImageGrowth{"REALLOCATE SURFACES FROM %d TO %d",
                                          "INF||REALLOCATE SURFACES FROM %d TO %d"};
