// Archive building. (Skeleton: to be written.)
#include "zempack/ArchiveWriter.h"
