#include "shell/startup/graphics.h"
#include "shell/startup/run.h"

int main() {
  // Before the application object: Qt reads the scene graph and OpenGL choices once, as
  // it starts.
  quelmora::shell::choose_graphics();
  quelmora::shell::run();
}
