// A fresh directory for one test, removed afterwards.
#pragma once
#include <filesystem>
#include <string>

namespace k8test {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "k8test-XXXXXX").string();
    // mkdtemp writes the real name over the six X in pattern. If it fails the path stays empty,
    // which the user must test for.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // With an error_code a failed removal does not throw out of the destructor.
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace k8test
