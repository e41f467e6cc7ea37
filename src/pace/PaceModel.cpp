#include "pace/PaceModel.h"
