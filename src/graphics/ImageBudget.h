// The budget that the pixels of every image in the image table share: an image that
// would pass it is refused, as one that cannot be allocated is.
#pragma once

#include "common/ByteBudget.h"

inline constexpr size_t kImageBudgetBytes = size_t{1} << 30;

// Charged when an image is put in a slot, released when the slot is freed.
ByteBudget& imageBudget();
