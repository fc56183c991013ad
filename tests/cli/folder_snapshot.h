#pragma once

// What a folder holds, to compare before and after a run that must change
// nothing, or nothing but its own outputs.

#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "cli_runner.h"

namespace scriblon::cli::testing {

// Every name below `root`, links not followed.
inline std::set<std::string> names_below(const std::filesystem::path& root) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    names.insert(entry.path().lexically_relative(root).string());
  }
  return names;
}

// Every name below `root`, links not followed, with what a run may change:
// kind and mode, owner and group, and the content or the link's text.
inline std::map<std::string, std::string> snapshot(const std::filesystem::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    struct stat status {};
    ::lstat(entry.path().c_str(), &status);
    std::string seen = std::to_string(status.st_mode) + " " + std::to_string(status.st_uid) + ":" +
                       std::to_string(status.st_gid) + " ";
    if (S_ISLNK(status.st_mode)) seen += std::filesystem::read_symlink(entry.path()).string();
    if (S_ISREG(status.st_mode)) seen += read_file(entry.path());
    entries[entry.path().lexically_relative(root).string()] = seen;
  }
  return entries;
}

}  // namespace scriblon::cli::testing
