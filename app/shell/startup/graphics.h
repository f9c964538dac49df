#pragma once
// Chooses, before the Qt application object exists, how the window is composited: on
// the GPU through OpenGL, or with Qt Quick's software scene graph when the machine has
// no hardware OpenGL to offer. The choice must be cheap: it looks at environment
// variables and device files and never creates an OpenGL context.

#include <map>
#include <string>

namespace quelmora::shell {

// What the decision looks at.
struct GraphicsEnvironment {
  std::map<std::string, std::string> variables;  // only the variables that are set
  bool gpu_device_present = false;               // a DRI render node or an NVIDIA device
};

struct GraphicsDecision {
  enum class Path {
    Hardware,    // Qt's default: OpenGL, on the GPU
    Software,    // Qt Quick's software scene graph, and no OpenGL in the X connection
    UserChoice,  // the user chose the scene graph through the environment: leave it alone
  };
  Path path = Path::Hardware;
  std::string reason;
  // Variables to set for this process; never one the user has set already.
  std::map<std::string, std::string> set_variables;
};

GraphicsDecision decide_graphics(const GraphicsEnvironment& environment);

// Reads the environment and /dev.
GraphicsEnvironment probe_graphics_environment();

// Decides and applies the choice to this process. Call before QApplication exists. The
// variables it sets only steer Qt's start in this process: call
// forget_graphics_variables() once the application object exists, so programs started
// later (an attachment's viewer) do not inherit them.
GraphicsDecision choose_graphics();
void forget_graphics_variables();

}  // namespace quelmora::shell
