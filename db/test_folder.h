// A fresh folder under the system temp directory for one test, removed with
// everything in it when the test ends.  Test code only.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace db {

class TestFolder {
 public:
  // Creates the folder; fails the test when it cannot.
  TestFolder() {
    const std::filesystem::path base = std::filesystem::temp_directory_path() / "db_test.XXXXXX";
    std::string pattern = base.string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~TestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  // The path of `name` inside the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace db
