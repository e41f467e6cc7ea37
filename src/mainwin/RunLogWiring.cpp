#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"

namespace mainwin {

void wireRunLog(MainForm&) {}

} // namespace mainwin
