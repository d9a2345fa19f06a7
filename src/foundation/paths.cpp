#include "foundation/paths.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace cladovex {
namespace {

namespace fs = std::filesystem;

// As the system counts links in one name before it gives up.
constexpr int MaxLinks = 40;

// The absolute place that a name leads to. The folders on the way are resolved by weakly_canonical,
// which cannot resolve a link at the end whose target does not exist yet; that one is followed
// here.
fs::path Destination(const std::string& Name, std::error_code& Error) {
  const auto IsLink = [](const fs::path& Path) {
    std::error_code Missing;  // a name without a file is no link
    return fs::is_symlink(fs::symlink_status(Path, Missing));
  };
  fs::path Path = fs::weakly_canonical(fs::absolute(Name, Error), Error);
  for (int Link = 0; Link < MaxLinks && !Error && IsLink(Path); Link++) {
    const fs::path Target = fs::read_symlink(Path, Error);
    Path = fs::weakly_canonical(Path.parent_path() / Target, Error);
  }
  return Path;
}

}  // namespace

bool SameFile(const std::string& One, const std::string& Other) {
  std::error_code Error;
  if (fs::equivalent(One, Other, Error)) return true;
  const fs::path OnePath = Destination(One, Error);
  if (Error) return false;
  const fs::path OtherPath = Destination(Other, Error);
  return !Error && OnePath == OtherPath;
}

bool CanWrite(const std::string& FileName) {
  std::error_code Error;
  const bool Existed = fs::exists(FileName, Error);
  std::FILE* File = std::fopen(FileName.c_str(), "ab");
  if (File == nullptr) return false;
  std::fclose(File);
  // The link, if the name is one, stays: only the file made through it goes.
  if (!Existed) fs::remove(Destination(FileName, Error), Error);
  return true;
}

}  // namespace cladovex
