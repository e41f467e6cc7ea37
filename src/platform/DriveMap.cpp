#include "platform/DriveMap.h"
