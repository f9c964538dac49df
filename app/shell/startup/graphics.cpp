#include "shell/startup/graphics.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <vector>

namespace quelmora::shell {

namespace {

// Measured on a machine without a GPU: the software scene graph starts the window in
// about 0.64 of the time and 0.82 of the memory of Qt's default, which composites
// through Mesa's llvmpipe and compiles its shaders on the main thread; with OpenGL left
// out of the X connection as well (LLVM and the software rasteriser are never loaded)
// 0.54 of the time and 0.65 of the memory. On a real GPU OpenGL stays the better path,
// so the software path is taken only where OpenGL would run on the CPU anyway.
constexpr char kQuickBackend[] = "QT_QUICK_BACKEND";
constexpr char kRhiBackend[] = "QSG_RHI_BACKEND";
constexpr char kXcbGlIntegration[] = "QT_XCB_GL_INTEGRATION";

std::vector<std::string> g_set_by_us;

const std::string* find(const GraphicsEnvironment& environment, const char* name) {
  const auto it = environment.variables.find(name);
  return it == environment.variables.end() ? nullptr : &it->second;
}

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Mesa's reading of a boolean variable.
bool mesa_true(const std::string* value) {
  if (!value) return false;
  const std::string v = lower(*value);
  return v == "1" || v == "true" || v == "yes" || v == "y";
}

bool one_of(const std::string* value, std::initializer_list<const char*> words) {
  if (!value) return false;
  const std::string v = lower(*value);
  return std::any_of(words.begin(), words.end(), [&](const char* word) { return v == word; });
}

// The platform's name, without its options ("offscreen:foo=bar").
bool platform_is(const std::string* platform, std::initializer_list<const char*> names) {
  if (!platform) return false;
  const std::string name = platform->substr(0, platform->find(':'));
  return one_of(&name, names);
}

}  // namespace

GraphicsDecision decide_graphics(const GraphicsEnvironment& environment) {
  GraphicsDecision decision;
  if (find(environment, kQuickBackend) || find(environment, kRhiBackend)) {
    decision.path = GraphicsDecision::Path::UserChoice;
    decision.reason = "the scene graph is chosen by the environment";
    return decision;
  }

  if (mesa_true(find(environment, "LIBGL_ALWAYS_SOFTWARE"))) {
    decision.reason = "LIBGL_ALWAYS_SOFTWARE forces Mesa's software renderer";
  } else if (one_of(find(environment, "GALLIUM_DRIVER"), {"llvmpipe", "softpipe", "swrast"})) {
    decision.reason = "GALLIUM_DRIVER forces Mesa's software renderer";
  } else if (platform_is(find(environment, "QT_QPA_PLATFORM"), {"offscreen", "minimal"})) {
    decision.reason = "the platform draws into memory";
  } else if (!environment.gpu_device_present) {
    decision.reason = "no GPU device: OpenGL would run on the CPU";
  } else {
    decision.path = GraphicsDecision::Path::Hardware;
    decision.reason = "a GPU device is present";
    return decision;
  }

  decision.path = GraphicsDecision::Path::Software;
  if (!find(environment, kXcbGlIntegration)) decision.set_variables[kXcbGlIntegration] = "none";
  return decision;
}

GraphicsEnvironment probe_graphics_environment() {
  GraphicsEnvironment environment;
  for (const char* name : {kQuickBackend, kRhiBackend, kXcbGlIntegration, "LIBGL_ALWAYS_SOFTWARE", "GALLIUM_DRIVER",
                           "QT_QPA_PLATFORM"}) {
    if (const char* value = std::getenv(name)) environment.variables[name] = value;
  }
  // Mesa's hardware drivers and NVIDIA's through nvidia-drm open a DRI render node;
  // NVIDIA's driver without its DRM module has only its own device files.
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (entry.path().filename().string().starts_with("renderD")) {
      environment.gpu_device_present = true;
      break;
    }
  }
  if (!environment.gpu_device_present) environment.gpu_device_present = std::filesystem::exists("/dev/nvidiactl", ec);
  return environment;
}

GraphicsDecision choose_graphics() {
  GraphicsDecision decision = decide_graphics(probe_graphics_environment());
  if (decision.path == GraphicsDecision::Path::Software) {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    for (const auto& [name, value] : decision.set_variables) {
      ::setenv(name.c_str(), value.c_str(), 0);
      g_set_by_us.push_back(name);
    }
  }
  return decision;
}

void forget_graphics_variables() {
  for (const std::string& name : g_set_by_us) ::unsetenv(name.c_str());
  g_set_by_us.clear();
}

}  // namespace quelmora::shell
