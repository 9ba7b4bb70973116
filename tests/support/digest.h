// A digest of a run's state, so two runs can be compared in one value.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace testsupport {

// FNV-1a over the values themselves (never over padding).
struct Digest {
  uint64_t h = 1469598103934665603ull;
  template <class T>
  void Add(const T& v) {
    unsigned char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    for (unsigned char c : b) h = (h ^ c) * 1099511628211ull;
  }
  void Add(const std::string& s) {
    Add(s.size());
    for (char c : s) Add(c);
  }
  std::string Hex() const {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

}  // namespace testsupport
