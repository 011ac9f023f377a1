/*
 * Tests the file calls behind replacing a file: following symbolic links, opening an existing file
 * for writing, staging a file that stays unseen until it takes a target's name or overwrites its
 * data, clearing stale staged files, and comparing files by identity. Each test builds its case in
 * a fresh Folder, whose names() shows whether a staged file left an entry behind. The helpers
 * write, read and put move raw bytes. put only writes into the staged file's stream, so each test
 * calls sync before it checks the data or puts the file in place.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/platform.h"
#include "testing/temp_dir.h"

namespace {

// A fresh folder that can list its names.
struct Folder : testing_support::TempDir {
  // Keeps only the file names, not full paths, and stores them in a set, so comparisons ignore the
  // order in which the folder lists them.
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(path)) out.insert(e.path().filename().string());
    return out;
  }
};

// The temporary ofstream is flushed and closed at the end of the statement, so the file is
// complete before the next line reads it.
void write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string read(const std::string& path) {
  std::ostringstream out;
  out << std::ifstream(path, std::ios::binary).rdbuf();
  return out.str();
}

// Writes straight into the staged file's C stream without flushing; sync() flushes it.
void put(const platform::StagedFile& f, const std::string& bytes) {
  std::fwrite(bytes.data(), 1, bytes.size(), f.stream());
}

TEST(FollowLinks, FollowsChainsOfLinksToTheNamedFile) {
  Folder dir;
  mkdir(dir.file("sub").c_str(), 0700);
  write(dir.file("sub/real.csv"), "x");
  // The link text is relative, so it counts from the link's folder: rel leads to dir/sub/real.csv,
  // and abs points at rel by full path, which makes a two-step chain.
  ASSERT_EQ(symlink("sub/real.csv", dir.file("rel").c_str()), 0);
  ASSERT_EQ(symlink(dir.file("rel").c_str(), dir.file("abs").c_str()), 0);
  ASSERT_EQ(symlink("missing.csv", dir.file("dangling").c_str()), 0);
  // loop1 and loop2 point at each other, so following them never ends and must throw.
  ASSERT_EQ(symlink("loop2", dir.file("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", dir.file("loop2").c_str()), 0);

  EXPECT_EQ(platform::follow_links(dir.file("abs")), dir.file("sub/real.csv"));
  EXPECT_EQ(platform::follow_links(dir.file("sub/real.csv")), dir.file("sub/real.csv"));
  // A dangling link still gives the path its text names, taken from the link's folder, even though
  // nothing exists there.
  EXPECT_EQ(platform::follow_links(dir.file("dangling")), dir.file("missing.csv"));
  EXPECT_EQ(platform::follow_links(dir.file("none")), dir.file("none"));
  EXPECT_THROW(platform::follow_links(dir.file("loop1")), std::system_error);
  // A name without a slash gives ".", and a file at the top gives "/" rather than an empty string.
  EXPECT_EQ(platform::folder_of("a.csv"), ".");
  EXPECT_EQ(platform::folder_of("/a.csv"), "/");
  EXPECT_EQ(platform::folder_of("/x/y/a.csv"), "/x/y");
}

TEST(OpenExistingForWriting, RefusesWhatIsNotARegularFileWithoutWaiting) {
  Folder dir;
  // A plain open for writing would block on this FIFO until a reader came; the refused cases below
  // expect an error instead.
  ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0600), 0);
  write(dir.file("f.csv"), "keep");
  platform::FileInfo info;
  const platform::OpenFile f = platform::open_existing_for_writing(dir.file("f.csv"), "cannot write file", info);
  EXPECT_TRUE(f.is_open());
  // links counts the file's names: one here, two in the hard-link test below.
  EXPECT_EQ(info.links, 1u);
  EXPECT_EQ(read(dir.file("f.csv")), "keep");  // opened, not truncated

  // Each case pairs a path with the exact message, "<what>: '<path>': " followed by the system's
  // reason or "not a regular file".
  const struct {
    std::string path;
    std::string message;
  } refused[] = {
      {dir.path, "cannot write file: '" + dir.path + "': Is a directory"},
      {dir.file("fifo"), "cannot write file: '" + dir.file("fifo") + "': not a regular file"},
      {"/dev/null", "cannot write file: '/dev/null': not a regular file"},
      {dir.file("none"), "cannot write file: '" + dir.file("none") + "': No such file or directory"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.path);
    try {
      platform::open_existing_for_writing(c.path, "cannot write file", info);
      // Reached only when the call returned instead of throwing.
      ADD_FAILURE() << "no refusal";
    } catch (const std::system_error& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(StagedFile, HasNoNameUntilPutInPlaceAndLeavesNothingWhenDropped) {
  Folder dir;
  write(dir.file("target.csv"), "old");
  {
    // After the write and the sync the folder still shows only target.csv, so the staged file has
    // no entry yet; leaving the block drops it.
    platform::StagedFile f = platform::StagedFile::in_folder(dir.path);
    put(f, "dropped");
    ASSERT_TRUE(f.sync());
    EXPECT_EQ(dir.names(), (std::set<std::string>{"target.csv"}));
  }
  EXPECT_EQ(dir.names(), (std::set<std::string>{"target.csv"}));
  EXPECT_EQ(read(dir.file("target.csv")), "old");

  // Covers both cases: replacing an existing name and creating a new one.
  for (const char* name : {"target.csv", "new.csv"}) {
    SCOPED_TRACE(name);
    platform::StagedFile f = platform::StagedFile::in_folder(dir.path);
    put(f, std::string("data of ") + name);
    ASSERT_TRUE(f.sync());
    f.put_in_place(dir.file(name));
    EXPECT_EQ(read(dir.file(name)), std::string("data of ") + name);
  }
  EXPECT_EQ(dir.names(), (std::set<std::string>{"target.csv", "new.csv"}));
}

TEST(StagedFile, ANamedOneIsRemovedWhenDroppedAndRenamedWhenPutInPlace) {
  Folder dir;
  std::string name;
  {
    // A named staged file is visible at once, and its name is kept short (at most 20 characters,
    // checked below).
    platform::StagedFile f = platform::StagedFile::named_in_folder(dir.path);
    name = f.name();
    EXPECT_TRUE(platform::path_exists(name));
    EXPECT_LE(std::filesystem::path(name).filename().string().size(), 20u);
  }
  // Dropping it without put_in_place removes the named file.
  EXPECT_FALSE(platform::path_exists(name));
  platform::StagedFile f = platform::StagedFile::named_in_folder(dir.path);
  put(f, "abc");
  ASSERT_TRUE(f.sync());
  f.put_in_place(dir.file("out.csv"));
  // The rename moved the staged name, so only out.csv remains.
  EXPECT_EQ(dir.names(), (std::set<std::string>{"out.csv"}));
  EXPECT_EQ(read(dir.file("out.csv")), "abc");
}

TEST(StagedFile, CopyOverKeepsTheTargetsFileAndLinks) {
  Folder dir;
  // The old content is longer than "new", so reading exactly "new" through b.csv shows that
  // copy_over cut the file to the new length.
  write(dir.file("a.csv"), "a much longer old content than the new one");
  // b.csv is a hard link to the same inode, so its content shows whether the data went into that
  // file rather than into a new one.
  ASSERT_EQ(link(dir.file("a.csv").c_str(), dir.file("b.csv").c_str()), 0);
  chmod(dir.file("a.csv").c_str(), 0640);
  struct stat before {};
  stat(dir.file("a.csv").c_str(), &before);

  platform::FileInfo info;
  const platform::OpenFile target = platform::open_existing_for_writing(dir.file("a.csv"), "w", info);
  EXPECT_EQ(info.links, 2u);
  // elsewhere() stages in the system's temporary folder and never names the file, so name() stays
  // "".
  platform::StagedFile f = platform::StagedFile::elsewhere();
  EXPECT_EQ(f.name(), "");
  put(f, "new");
  ASSERT_TRUE(f.sync());
  f.copy_over(target, dir.file("a.csv"));

  struct stat after {};
  stat(dir.file("a.csv").c_str(), &after);
  EXPECT_EQ(read(dir.file("b.csv")), "new");
  // The same inode, link count and permission bits show that the target was rewritten in place,
  // not replaced by a rename.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
}

TEST(RemoveStaleStagedFiles, RemovesOnlyStagedFilesWhoseWriterHasEnded) {
  Folder dir;
  // Only the exact form ".brisa-<x>.part" is a staged file; the near misses below differ by a
  // trailing letter or a missing leading dot, and they must stay.
  write(dir.file(".brisa-abc123.part"), "left by a killed export");
  write(dir.file(".brisa-abc123.partx"), "not ours");
  write(dir.file("brisa-abc123.part"), "not ours");
  write(dir.file("data.csv"), "the user's");
  // live still holds its lock, so its file survives even though its name matches the form.
  platform::StagedFile live = platform::StagedFile::named_in_folder(dir.path);
  const std::string live_name = std::filesystem::path(live.name()).filename().string();

  platform::remove_stale_staged_files(dir.path);
  EXPECT_EQ(dir.names(),
            (std::set<std::string>{".brisa-abc123.partx", "brisa-abc123.part", "data.csv", live_name}));
}

TEST(SameFile, ComparesFilesNotNames) {
  Folder dir;
  write(dir.file("a"), "x");
  write(dir.file("c"), "x");
  ASSERT_EQ(link(dir.file("a").c_str(), dir.file("b").c_str()), 0);
  // "/./b" names b by another spelling; same_file compares the files, so the hard link matches.
  EXPECT_TRUE(platform::same_file(dir.file("a"), dir.path + "/./b"));
  EXPECT_FALSE(platform::same_file(dir.file("a"), dir.file("c")));
  // A missing path gives false rather than an exception.
  EXPECT_FALSE(platform::same_file(dir.file("a"), dir.file("none")));
  EXPECT_TRUE(platform::sync_folder(dir.path));
}

}  // namespace
