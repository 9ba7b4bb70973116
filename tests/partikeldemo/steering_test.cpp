// How a particle moves: whole-pixel steps toward its target, cut toward zero.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "demo.h"
#include "demo_fixture.h"
#include "partikel.h"
#include "platform/platform.h"
#include "../support/demo_field.h"

namespace {

using demotest::DemoTest;

class Steering : public DemoTest {
 protected:
  void SetUp() override {
    DemoTest::SetUp();
    OpenGraphicsWindow(400, 300);
    ParticleList = MakeList<partikel>();
  }
  partikel& Add(int x, int y, int zx, int zy, float speed) {
    auto p = std::make_shared<partikel>();
    p->x = x;
    p->y = y;
    p->zx = zx;
    p->zy = zy;
    p->speed = speed;
    ListAppend(ParticleList, p);
    return *p;
  }
  // Positions after each of `frames` updates.
  std::vector<std::pair<int, int>> Run(partikel& p, int frames) {
    std::vector<std::pair<int, int>> path;
    for (int f = 0; f < frames; ++f) {
      UpdateParticles();
      path.emplace_back(p.x, p.y);
    }
    return path;
  }
};

struct Cycle {
  const char* name;
  float speed;
  std::vector<int> rows;  // offsets from the target row, one per frame, repeating
};

// A particle standing on its target swings through these rows for good; its
// column never changes.
TEST_F(Steering, OnTargetSwingsVerticallyInFixedCycles) {
  const std::vector<Cycle> cycles = {
      {"4.5", 4.5f, {4, -1, 3, -2, 2, -3, 1, -4, 0}},
      {"5.5", 5.5f, {5, -1, 4, -2, 3, -3, 2, -4, 1, -5, 0}},
      {"5.01", 5.01f, {5, -1, 4, -2, 3, -3, 2, -4, 1, -5, 0}},
      {"exactly 4", 4.0f, {4, 0}},
      {"exactly 5", 5.0f, {5, 0}},
  };
  for (const Cycle& c : cycles) {
    SCOPED_TRACE(c.name);
    ParticleList = MakeList<partikel>();
    partikel& p = Add(100, 100, 100, 100, c.speed);
    const auto path = Run(p, 3 * static_cast<int>(c.rows.size()));
    for (size_t f = 0; f < path.size(); ++f) {
      EXPECT_EQ(path[f].first, 100) << "frame " << f;
      EXPECT_EQ(path[f].second, 100 + c.rows[f % c.rows.size()]) << "frame " << f;
    }
  }
}

// Near the top or left edge a sum below 0 is cut up toward 0, which traps a
// particle of speed 4.5 between 4 and 0 whatever its target in 0..3.
TEST_F(Steering, EdgeTrapsSwingBetweenFourAndZero) {
  for (int target = 0; target <= 3; ++target) {
    for (bool vertical : {true, false}) {
      // Coming from the right it lands on column 0 and then swings vertically.
      if (!vertical && target == 0) continue;
      SCOPED_TRACE(::testing::Message() << "target " << target << (vertical ? " row" : " column"));
      ParticleList = MakeList<partikel>();
      partikel& p = vertical ? Add(50, target, 50, target, 4.5f) : Add(40, 80, target, 80, 4.5f);
      const auto path = Run(p, 40);
      for (size_t f = 30; f < path.size(); ++f) {
        const int along = vertical ? path[f].second : path[f].first;
        const int across = vertical ? path[f].first : path[f].second;
        const int prev = vertical ? path[f - 1].second : path[f - 1].first;
        EXPECT_TRUE((along == 4 && prev == 0) || (along == 0 && prev == 4))
            << "frame " << f << ": " << prev << " -> " << along;
        EXPECT_EQ(across, vertical ? 50 : 80);
      }
    }
  }
}

TEST_F(Steering, Speed512SwingsBetweenTwoPointsAroundTarget) {
  partikel& p = Add(197, 152, 200, 150, 5.12f);
  const auto path = Run(p, 10);
  for (size_t f = 0; f < path.size(); ++f) {
    const auto expected = f % 2 == 0 ? std::pair{201, 149} : std::pair{197, 152};
    EXPECT_EQ(path[f], expected) << "frame " << f;
  }
}

TEST_F(Steering, StoresTheDirectionOfEachStep) {
  partikel& p = Add(200, 150, 100, 150, 5.0f);  // straight left
  UpdateParticles();
  EXPECT_FLOAT_EQ(p.winkel, -90.0f);
  EXPECT_EQ(p.x, 195);
  EXPECT_EQ(p.y, 150);
  partikel& up = Add(10, 200, 10, 100, 4.2f);  // straight up: the step grows to 5
  UpdateParticles();
  EXPECT_FLOAT_EQ(up.winkel, 180.0f);
  EXPECT_EQ(up.y, 195);
}

// Every step equals the one written out with the platform's maths, near the
// target and far from it, for speeds at and between the whole-pixel edges.
TEST_F(Steering, StepsMatchThePlainFormula) {
  for (float speed : {4.0f, 4.5f, 4.999f, 5.0f, 5.12f, 5.999f}) {
    for (int dy = -40; dy <= 40; ++dy) {
      for (int dx = -40; dx <= 40; ++dx) {
        partikel p;
        p.x = 200;
        p.y = 150;
        p.zx = 200 + dx;
        p.zy = 150 + dy;
        p.speed = speed;
        SteerParticle(p);
        const float w = static_cast<float>(ATan2Deg(dx, dy));
        ASSERT_EQ(p.winkel, w) << dx << "," << dy;
        ASSERT_EQ(p.x, TruncToInt(200 + SinDeg(w) * static_cast<double>(speed))) << dx << "," << dy;
        ASSERT_EQ(p.y, TruncToInt(150 + CosDeg(w) * static_cast<double>(speed))) << dx << "," << dy;
      }
    }
  }
}

// Plots are handed to the renderer when the frame is drawn; a Flip delivers them.
std::vector<plat::PlotPoint> PlottedThisFrame() {
  Flip(-1);
  std::vector<plat::PlotPoint> points;
  for (const auto& c : plat::headless::TheRecorder()->lastFrame)
    if (c.kind == plat::headless::Prim::Points)
      points.insert(points.end(), c.points.begin(), c.points.end());
  return points;
}

TEST_F(Steering, PlotsEveryParticleInListOrderInTheParticleColour) {
  ColR = 60;
  ColG = 70;
  ColB = 80;
  Add(200, 150, 200, 150, 4.5f);   // on target: down 4
  Add(-30, 10, -30, 10, 5.5f);     // outside the window: still steered and plotted
  Add(200, 150, 300, 150, 5.5f);   // right 5
  UpdateParticles();
  std::vector<std::tuple<int, int, int, int, int>> got;
  for (const auto& pt : PlottedThisFrame()) got.emplace_back(pt.x, pt.y, pt.r, pt.g, pt.b);
  EXPECT_EQ(got, (std::vector<std::tuple<int, int, int, int, int>>{
                     {200, 154, 60, 70, 80}, {-30, 15, 60, 70, 80}, {205, 150, 60, 70, 80}}));
  EXPECT_EQ(Part, ParticleList->Last());
}

// The list may change between frames anywhere, also where its count and
// ends stay the same; the next frame steers and plots exactly what it holds.
TEST_F(Steering, EveryChangeOfTheListIsSeenByTheNextFrame) {
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const auto second = [] {
    auto e = ParticleList->ObjectEnumerator();
    e.NextObject();
    return e.NextObject();
  };
  const std::vector<Case> cases = {
      {"append", [this] { Add(10, 10, 100, 100, 4.5f); }},
      {"remove the middle", [&] { ParticleList->Remove(second()); }},
      {"replace the middle",
       [&, this] {
         // Same count, same first and last: only the middle is new.
         const auto middle = second();
         const auto last = ParticleList->Last();
         ParticleList->Remove(middle);
         ParticleList->Remove(last);
         Add(10, 10, 100, 100, 4.5f);
         ListAppend(ParticleList, last);
       }},
  };
  // Made one by one, by a scan, or as a whole field of 120,000.
  struct Maker {
    const char* name;
    std::function<void()> make;
  };
  const std::vector<Maker> makers = {
      {"one by one",
       [this] {
         Add(200, 150, 300, 150, 5.5f);
         Add(50, 60, 50, 260, 4.5f);
         Add(300, 200, 300, 100, 5.5f);
       }},
      {"a scan of three",
       [] {
         std::vector<uint32_t> px(size_t(kDemoWidth) * kDemoHeight, 1);
         px[0] = px[kDemoWidth + 1] = px[5 * kDemoWidth + 300] = 0;
         ScanPicture(TPixmap{kDemoWidth, kDemoHeight, kDemoWidth, px.data()});
       }},
      {"a whole field", [] { ScanBlackField(); }},
  };
  for (const Maker& m : makers) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(m.name) + ", " + c.name);
      ParticleList = MakeList<partikel>();
      m.make();
      UpdateParticles();
      PlottedThisFrame();
      c.change();  // what is taken out is freed here, unless Part still holds it
      UpdateParticles();
      std::vector<std::pair<int, int>> held, plotted;
      for (const auto& p : *ParticleList) held.emplace_back(p->x, p->y);
      for (const auto& pt : PlottedThisFrame()) plotted.emplace_back(pt.x, pt.y);
      EXPECT_EQ(plotted, held);
      // The new particle, if any, has taken its first step from (10, 10).
      for (const auto& p : *ParticleList) {
        if (p->zx == 100 && p->zy == 100) {
          EXPECT_NE(std::make_pair(p->x, p->y), std::make_pair(10, 10));
        }
      }
    }
  }
}

TEST_F(Steering, EmptyListDoesNothingNotEvenSetTheColour) {
  ColR = ColG = ColB = 60;
  SetColor(1, 2, 3);
  UpdateParticles();
  int r, g, b;
  GetCurrentColor(r, g, b);
  EXPECT_EQ((std::vector<int>{r, g, b}), (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(PlottedThisFrame().empty());
}

}  // namespace
