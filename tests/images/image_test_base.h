// A test that writes fixture files into its own folder and starts from a
// fresh loader state.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing/image_data.h"
#include "png_fixture.h"

// A box as its four ends, to compare and print in one go.
inline std::vector<int> Ends(const plat::ImageData::SolidBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }

class ImageFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::ResetImageState();
    dir_ = fixture::MakeTempDir();
  }
  void TearDown() override { fixture::RemoveTree(dir_); }

  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    fixture::WriteFile(path, bytes);
    return path;
  }

  std::string dir_;
};
