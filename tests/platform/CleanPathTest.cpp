// Paths as a person types them: one trailing separator removed from the output field, and a
// file name's extension as the tables and the album read it.
#include <gtest/gtest.h>

#include "platform/CleanPath.h"

namespace lumicrate {
namespace {

TEST(CleanPathTest, OneTrailingSeparatorIsRemoved) {
  const struct {
    const char* field;
    const char* folder;
  } cases[] = {
      {"/home/a/Photos/", "/home/a/Photos"},
      {"/home/a/Photos//", "/home/a/Photos/"},
      {"/home/a/Photos", "/home/a/Photos"},
      {"", ""},
      {"/", "/"},
      {"写真/", "写真"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RemoveOneTrailingSeparator(c.field), c.folder) << c.field;
  }
}

TEST(CleanPathTest, GetExtensionTakesTheLastDotOfTheWholePath) {
  const struct {
    const char* path;
    const char* extension;
  } cases[] = {
      {"/out/A.JPG", ".JPG"},       {"/out/b.Jpeg", ".Jpeg"}, {"/out/archive.tar.gz", ".gz"}, {"/out/noext", ""},
      {"/out.d/noext", ".d/noext"}, {"/out/.jpg", ".jpg"},    {"/out/trailing.", "."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetExtension(c.path), c.extension) << c.path;
  }
}

} // namespace
} // namespace lumicrate
