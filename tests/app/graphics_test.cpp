// The start-up choice between the GPU and Qt Quick's software scene graph.
#include <gtest/gtest.h>

#include <cstdlib>

#include "shell/startup/graphics.h"

namespace quelmora::shell {
namespace {

using Path = GraphicsDecision::Path;
using Variables = std::map<std::string, std::string>;

// Checks the choice of drawing path in two separate halves. decide_graphics gets its variables and
// the GPU flag as plain data, so the table can describe any machine without touching the real
// environment. probe_graphics_environment is the half that reads the process environment, and it
// is tested by setting and unsetting real variables.
struct Case {
  const char* name;
  Variables variables;
  bool gpu_device_present;
  Path path;
  // The exact set of variables the decision asks for; an empty map means that it must ask for
  // none.
  Variables set_variables;
};

const Variables kNoGl{{"QT_XCB_GL_INTEGRATION", "none"}};

TEST(GraphicsDecision, SoftwareOnlyWhereOpenGlWouldRunOnTheCpu) {
  // A present render node is not enough: a forced Mesa, a CPU driver or a platform without a
  // screen still leads to Software. "0" and an empty value count as not forced, and
  // "minimal:enable_fonts" is recognised despite its options. QT_QUICK_BACKEND or QSG_RHI_BACKEND
  // takes the whole decision over, while a chosen QT_XCB_GL_INTEGRATION only keeps its own value:
  // the path is still Software, but nothing is set.
  const Case cases[] = {
      {"render node present", {}, true, Path::Hardware, {}},
      {"no render node", {}, false, Path::Software, kNoGl},
      {"no render node, X11 named", {{"QT_QPA_PLATFORM", "xcb"}}, false, Path::Software, kNoGl},
      {"render node, Mesa forced to software", {{"LIBGL_ALWAYS_SOFTWARE", "1"}}, true, Path::Software, kNoGl},
      {"render node, Mesa forced with a word", {{"LIBGL_ALWAYS_SOFTWARE", "true"}}, true, Path::Software, kNoGl},
      {"render node, Mesa's force switched off", {{"LIBGL_ALWAYS_SOFTWARE", "0"}}, true, Path::Hardware, {}},
      {"render node, empty force", {{"LIBGL_ALWAYS_SOFTWARE", ""}}, true, Path::Hardware, {}},
      {"render node, llvmpipe driver", {{"GALLIUM_DRIVER", "llvmpipe"}}, true, Path::Software, kNoGl},
      {"render node, softpipe driver", {{"GALLIUM_DRIVER", "softpipe"}}, true, Path::Software, kNoGl},
      {"render node, hardware driver named", {{"GALLIUM_DRIVER", "radeonsi"}}, true, Path::Hardware, {}},
      {"render node, offscreen platform", {{"QT_QPA_PLATFORM", "offscreen"}}, true, Path::Software, kNoGl},
      {"render node, minimal platform with options", {{"QT_QPA_PLATFORM", "minimal:enable_fonts"}}, true,
       Path::Software, kNoGl},
      {"render node, Wayland", {{"QT_QPA_PLATFORM", "wayland"}}, true, Path::Hardware, {}},
      // The user's own choices are kept.
      {"no render node, scene graph chosen", {{"QT_QUICK_BACKEND", "rhi"}}, false, Path::UserChoice, {}},
      {"no render node, RHI backend chosen", {{"QSG_RHI_BACKEND", "opengl"}}, false, Path::UserChoice, {}},
      {"no render node, GL integration chosen", {{"QT_XCB_GL_INTEGRATION", "xcb_glx"}}, false, Path::Software, {}},
      {"software forced, GL integration chosen",
       {{"LIBGL_ALWAYS_SOFTWARE", "1"}, {"QT_XCB_GL_INTEGRATION", "xcb_egl"}},
       true,
       Path::Software,
       {}},
  };
  for (const Case& c : cases) {
    const GraphicsDecision decision = decide_graphics({c.variables, c.gpu_device_present});
    EXPECT_EQ(decision.path, c.path) << c.name;
    // Compared apart from the path because Software occurs both with kNoGl and with an empty map.
    EXPECT_EQ(decision.set_variables, c.set_variables) << c.name;
    EXPECT_FALSE(decision.reason.empty()) << c.name;
  }
}

TEST(GraphicsDecision, ProbeReadsTheVariablesThatAreSet) {
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  ::unsetenv("GALLIUM_DRIVER");
  // The variable is unset again before the checks, so they also show that the probe keeps its own
  // copy of the value.
  const GraphicsEnvironment environment = probe_graphics_environment();
  ::unsetenv("LIBGL_ALWAYS_SOFTWARE");
  EXPECT_EQ(environment.variables.at("LIBGL_ALWAYS_SOFTWARE"), "1");
  // An unset variable has to be absent from the map, not present with an empty value.
  EXPECT_EQ(environment.variables.count("GALLIUM_DRIVER"), 0u);
}

}  // namespace
}  // namespace quelmora::shell
