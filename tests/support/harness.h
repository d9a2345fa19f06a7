// What the tests of every folder share.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace cladovex {

// A fresh working directory for as long as the object lives, so that tests name their files
// plainly and leave nothing behind.
class SCRATCH {
 public:
  SCRATCH();
  ~SCRATCH();
  SCRATCH(const SCRATCH&) = delete;
  SCRATCH& operator=(const SCRATCH&) = delete;

 private:
  std::filesystem::path Previous;
  std::filesystem::path Folder;
};

// Returns the file's name, for passing it straight on.
std::string WriteText(const std::string& FileName, const std::string& Text);
std::string ReadText(const std::string& FileName);

// What Action prints on standard output. Action may end by throwing Finished.
std::string OutputOf(const std::function<void()>& Action);

// The message of the Fatal that Action throws; the test fails if there is none.
std::string ErrorOf(const std::function<void()>& Action);

}  // namespace cladovex
