// The grid table of the script host: 10 slots of tile maps.
#pragma once

#include "binding/IndexTable.h"
#include "grid/GameGrid.h"

class GridTable : public IndexTable<GameGrid, 10> {};

inline constexpr GrowthTexts kGridGrowth{"REALLOCATE GAMEGRIDS FROM %d TO %d",
                                         "INF||REALLOCATE GAMEGRIDS FROM %d TO %d"};
