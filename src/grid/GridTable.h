// The grid table of the script host: 10 slots of tile maps.
#pragma once

#include "binding/IndexTable.h"
#include "grid/GameGrid.h"

using GridTable = IndexTable<GameGrid, 10>;

inline constexpr MessagePair kGridGrowth{"REALLOCATE GAMEGRIDS FROM %d TO %d",
                                         "INF||REALLOCATE GAMEGRIDS FROM %d TO %d"};
