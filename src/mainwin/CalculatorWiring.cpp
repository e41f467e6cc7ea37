#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"

namespace mainwin {

void wireCalculators(MainForm&) {}

} // namespace mainwin
