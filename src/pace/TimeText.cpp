#include "pace/TimeText.h"
