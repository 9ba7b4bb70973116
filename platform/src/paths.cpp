#include <algorithm>

#include "platform/platform.h"

namespace plat {

// Paths in the programs are written with backslashes; this OS wants slashes.
std::string NativePath(const std::string& path) {
  std::string out = path;
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

}  // namespace plat
