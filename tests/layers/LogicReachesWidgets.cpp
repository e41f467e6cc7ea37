// Must not compile: the settings logic links the Qt Core host layer only, not its Widgets part.
#include "platform/widgets/Twips.h"
