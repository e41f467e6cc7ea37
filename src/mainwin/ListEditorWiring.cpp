#include "mainwin/WindowWiring.h"

#include "mainwin/MainForm.h"

namespace mainwin {

void wireListEditors(MainForm&) {}

} // namespace mainwin
