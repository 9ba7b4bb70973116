#include <unistd.h>

#include <algorithm>
#include <climits>

#include "platform/platform.h"

namespace plat {

// Paths in the programs are written with backslashes; this OS wants slashes.
std::string NativePath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

std::string ResolvePath(const std::string& path) {
  std::string out = NativePath(path);
  if (!out.empty() && out.front() == '/') return out;
  char folder[PATH_MAX];
  // Without a working directory the relative path is all there is to name.
  if (!getcwd(folder, sizeof folder)) return out;
  const std::string base = folder;
  return base + (base.back() == '/' ? "" : "/") + out;
}

}  // namespace plat
