// The one budget of the images in the image table.
#include "graphics/ImageBudget.h"

ByteBudget& imageBudget() {
    static ByteBudget images(kImageBudgetBytes);
    return images;
}
