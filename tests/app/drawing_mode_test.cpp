// Whether the page is told that Chromium draws it in software.
#include <gtest/gtest.h>

#include "shell/web/drawing_mode.h"

namespace quelmora::shell {
namespace {

// Feeds a table of scene graph APIs and Chromium flag strings to page_drawn_in_software, then
// checks the script that drawing_mode_script builds for each of the two answers. The tests don't
// chain the two functions; the second passes the booleans in directly.
struct Case {
  const char* name;
  QSGRendererInterface::GraphicsApi scene_graph;
  const char* chromium_flags;
  bool software;
};

TEST(DrawingMode, SoftwareWhereChromiumHasNoGpu) {
  // Either source is enough for true: the software scene graph without flags, or a GPU scene graph
  // with a matching switch. Switches count only as whole words: "--disable-gpu-vsync" begins with
  // "--disable-gpu" and must still give false, so a plain substring search would fail here.
  const Case cases[] = {
      {"software scene graph", QSGRendererInterface::Software, "", true},
      {"OpenGL scene graph", QSGRendererInterface::OpenGL, "", false},
      {"OpenGL through the RHI", QSGRendererInterface::OpenGLRhi, "", false},
      {"Vulkan through the RHI", QSGRendererInterface::VulkanRhi, "", false},
      {"GPU switched off by flag", QSGRendererInterface::OpenGLRhi, "--disable-gpu", true},
      {"GPU compositing switched off", QSGRendererInterface::OpenGLRhi, "--foo --disable-gpu-compositing", true},
      {"flag among others", QSGRendererInterface::OpenGLRhi, "--enable-logging --disable-gpu --v=1", true},
      {"a different switch that starts alike", QSGRendererInterface::OpenGLRhi, "--disable-gpu-vsync", false},
      {"a different switch that ends alike", QSGRendererInterface::OpenGLRhi, "--no-disable-gpu", false},
      {"software scene graph with other flags", QSGRendererInterface::Software, "--enable-logging", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_drawn_in_software(c.scene_graph, QString::fromLatin1(c.chromium_flags)), c.software) << c.name;
  }
}

TEST(DrawingMode, OnlyTheSoftwarePathMarksTheDocument) {
  EXPECT_TRUE(drawing_mode_script(false).isEmpty());
  const QString script = drawing_mode_script(true);
  EXPECT_TRUE(script.contains(QStringLiteral("setAttribute('data-drawing', 'software')"))) << script.toStdString();
}

}  // namespace
}  // namespace quelmora::shell
