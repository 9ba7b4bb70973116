// A digest of a run's state, so two runs can be compared in one value.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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

// A digest against the value a known-good build gave. With JVQ_PRINT_DIGESTS
// set, every value is printed as well, to be taken over after a deliberate
// change of what is drawn.
inline void ExpectDigest(const std::string& got, const std::string& expected) {
  if (std::getenv("JVQ_PRINT_DIGESTS"))
    std::printf("digest %s: %s\n",
                ::testing::UnitTest::GetInstance()->current_test_info()->name(), got.c_str());
  EXPECT_EQ(got, expected);
}

}  // namespace testsupport
