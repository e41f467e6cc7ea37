#include "settings/SettingsFile.h"
#include "../installer/core/InstallerUi.h"
