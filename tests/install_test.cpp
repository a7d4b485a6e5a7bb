// "cmake --install" into a temporary prefix, then the installed velmora-cli
// builds the installed demo: the programs find their libraries under
// PREFIX/share/velmora, and the desktop files land where desktops look.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/fileutil.h"
#include "tests/process.h"
#include "tests/scratch.h"

namespace fs = std::filesystem;

using Install = ScratchTest;

TEST_F(Install, InstalledCliBuildsTheInstalledDemo) {
  const fs::path prefix = dir_ / "prefix";
  const std::string install = shellQuote(VELMORA_CMAKE_COMMAND) + " --install " +
                              shellQuote(VELMORA_BUILD_DIR) + " --prefix " + shellQuote(prefix.string()) +
                              " >" + shellQuote(path("install.log")) + " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << fileutil::readFile(path("install.log")).value_or("");

  for (const char* file :
       {"bin/velmora", "bin/velmora-cli", "bin/ovra", "share/velmora/lib/StdLib.xblib",
        "share/velmora/lib/FastScreen.xbpkg", "share/velmora/examples/demo/demo.sxb",
        "share/velmora/examples/demo/demo.cset", "share/velmora/examples/asm/demo.a99",
        "share/velmora/examples/asmdemo/asmdemo.xbp", "share/velmora/examples/asmdemo/asmcode.a99",
        "share/applications/velmora.desktop", "share/icons/hicolor/scalable/apps/velmora.svg",
        "share/mime/packages/velmora.xml", "share/man/man1/velmora-cli.1", "share/man/man1/ovra.1",
        "share/doc/velmora/manual.md"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "bin" / "lib")) << "the libraries belong under share/velmora";

  // The desktop entry opens every file type the MIME description declares.
  const std::string desktop =
      fileutil::readFile((prefix / "share/applications/velmora.desktop").string()).value_or("");
  const std::string mime =
      fileutil::readFile((prefix / "share/mime/packages/velmora.xml").string()).value_or("");
  EXPECT_NE(desktop.find("Exec=velmora %f\n"), std::string::npos);
  for (const char* type : {"text/x-sxb", "application/x-velmora-project", "text/x-velmora-library",
                           "text/x-velmora-package", "text/x-velmora-charset"}) {
    EXPECT_NE(desktop.find(std::string(type) + ";"), std::string::npos) << type;
    EXPECT_NE(mime.find("type=\"" + std::string(type) + "\""), std::string::npos) << type;
  }
  for (const char* glob : {"*.sxb", "*.xbp", "*.xblib", "*.xbpkg", "*.cset"})
    EXPECT_NE(mime.find("pattern=\"" + std::string(glob) + "\""), std::string::npos) << glob;

  // The demo calls routines of the standard library: a build without it
  // logs errors and fails.
  const fs::path demo = prefix / "share/velmora/examples/demo/demo.sxb";
  const std::string cli = (prefix / "bin" / "velmora-cli").string();
  const std::string build = "cd / && " + shellQuote(cli) + " build " + shellQuote(demo.string()) + " -v 0 >" +
                            shellQuote(path("build.log")) + " 2>&1";
  const int status = std::system(build.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << fileutil::readFile(path("build.log")).value_or("");
  const std::string program = fileutil::readFile((demo.parent_path() / "demo").string()).value_or("");
  ASSERT_GT(program.size(), 128u);
  EXPECT_EQ(program.substr(0, 8), std::string("\x07TIFILES", 8));
  const std::string xb = fileutil::readFile((demo.parent_path() / "demo.xb").string()).value_or("");
  EXPECT_NE(xb.find(" SUB "), std::string::npos) << "library routines copied in:\n" << xb;
}
