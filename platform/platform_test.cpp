/*
 * Tests the shared platform calls on POSIX: joining paths, deleting files but not folders,
 * deleting symbolic links without their targets, replacing a file by rename, finding the
 * executable's folder, and refusing paths that hold a NUL. Each test works in its own TempDir
 * under /tmp, which mkdtemp creates and rm -rf removes when the test ends.
 */
#include "platform/platform.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace {

struct TempDir {
  std::string path;
  TempDir() {
    char tmpl[] = "/tmp/brisa-platform-XXXXXX";
    // mkdtemp fills in the XXXXXX inside tmpl itself, so tmpl must be a writable array; the result
    // is then copied into path.
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::system(("rm -rf '" + path + "'").c_str()); }
};

TEST(JoinPath, FollowsThePlatformRules) {
  EXPECT_EQ(platform::join_path(".", "sales.db"), "./sales.db");
  EXPECT_EQ(platform::join_path(".", "sub/sales.db"), "./sub/sales.db");
  EXPECT_EQ(platform::join_path(".", "/abs/sales.db"), "/abs/sales.db");
  EXPECT_EQ(platform::join_path("dir/", "x.db"), "dir/x.db");
}

TEST(DeleteFile, DeletesFilesOnly) {
  TempDir dir;
  std::string file = dir.path + "/a.db";
  std::ofstream(file) << "x";
  ASSERT_TRUE(platform::path_exists(file));
  platform::delete_file(file);
  EXPECT_FALSE(platform::path_exists(file));
  // The second delete throws because the file is already gone.
  EXPECT_THROW(platform::delete_file(file), std::system_error);

  std::string folder = dir.path + "/f.db";
  mkdir(folder.c_str(), 0700);
  // The folder is refused even though it is empty, and it stays.
  EXPECT_THROW(platform::delete_file(folder), std::system_error);
  EXPECT_TRUE(platform::path_exists(folder));
}

TEST(ReplaceFile, MovesOverAnExistingFile) {
  TempDir dir;
  std::ofstream(dir.path + "/new") << "new";
  std::ofstream(dir.path + "/old") << "old";
  platform::replace_file(dir.path + "/new", dir.path + "/old");
  std::ifstream in(dir.path + "/old");
  std::string s;
  in >> s;
  EXPECT_EQ(s, "new");
  EXPECT_FALSE(platform::path_exists(dir.path + "/new"));
}

TEST(ExecutableDir, NamesAnExistingFolder) {
  std::string dir = platform::executable_dir();
  EXPECT_FALSE(dir.empty());
  // Relies on the test binary being named platform_test.
  EXPECT_TRUE(platform::path_exists(dir + "/platform_test"));
}

TEST(DeleteFile, ASymbolicLinkGoesItselfWhereverItPoints) {
  TempDir dir;
  const std::string folder = dir.path + "/folder";
  const std::string file = dir.path + "/file";
  mkdir(folder.c_str(), 0700);
  std::ofstream(file) << "x";
  // One link name is reused for a folder, a file and a missing target; each delete must remove the
  // link so that the next symlink can be made.
  for (const std::string& target : {folder, file, dir.path + "/missing"}) {
    SCOPED_TRACE(target);
    const std::string link = dir.path + "/link.db";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    platform::delete_file(link);
    struct stat st;
    EXPECT_NE(lstat(link.c_str(), &st), 0);
  }
  EXPECT_TRUE(platform::path_exists(folder));
  EXPECT_TRUE(platform::path_exists(file));
}

TEST(Paths, ANulCharacterNamesNoFile) {
  TempDir dir;
  const std::string file = dir.path + "/a";
  std::ofstream(file) << "x";
  // The length constructor keeps the NUL and the text after it, which a string literal alone would
  // cut off.
  const std::string with_nul = file + std::string("\0.db", 4);
  EXPECT_FALSE(platform::path_exists(with_nul));
  EXPECT_THROW(platform::delete_file(with_nul), std::system_error);
  EXPECT_TRUE(platform::path_exists(file));
  // Not even the link the part before the NUL names is followed.
  const std::string link = dir.path + "/link";
  ASSERT_EQ(symlink(file.c_str(), link.c_str()), 0);
  const std::string link_with_nul = link + std::string("\0x", 2);
  // The path comes back unchanged; the link named by the part before the NUL is not resolved.
  EXPECT_EQ(platform::follow_links(link_with_nul), link_with_nul);
}

}  // namespace
