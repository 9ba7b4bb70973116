#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/list.h"

namespace {

struct Item {
  explicit Item(int v) : value(v) {}
  int value;
  TList<Item>::Link link;
};

struct Fixture {
  explicit Fixture(int n) {
    for (int i = 0; i < n; ++i) {
      auto item = std::make_shared<Item>(i);
      item->link = list.AddLast(item);
      items.push_back(item);
    }
  }
  std::vector<int> Values() const {
    std::vector<int> v;
    for (auto e = list.ObjectEnumerator(); e.HasNext();) v.push_back(e.NextObject()->value);
    return v;
  }
  TList<Item> list;
  std::vector<std::shared_ptr<Item>> items;
};

TEST(List, WalksInOrderOfAppending) {
  Fixture f(4);
  EXPECT_EQ(f.Values(), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(f.list.Count(), 4);
}

// During a walk, on visiting `at`, remove the elements `remove` (by link);
// the walk must hand out exactly `visited`.
TEST(List, WalkSurvivesRemovalDuringIt) {
  struct Case {
    int at;
    std::vector<int> remove;
    std::vector<int> visited, left;
  };
  const Case cases[] = {
      {1, {1}, {0, 1, 2, 3, 4}, {0, 2, 3, 4}},     // the element just handed out
      {1, {2}, {0, 1, 3, 4}, {0, 1, 3, 4}},        // the next one
      {1, {2, 3}, {0, 1, 4}, {0, 1, 4}},           // a run after it
      {4, {4}, {0, 1, 2, 3, 4}, {0, 1, 2, 3}},     // the last one
      {2, {0, 1, 2}, {0, 1, 2, 3, 4}, {3, 4}},     // behind and itself
      {0, {0, 1, 2, 3, 4}, {0}, {}},               // everything
  };
  for (const Case& c : cases) {
    Fixture f(5);
    std::vector<int> visited;
    for (auto e = f.list.ObjectEnumerator(); e.HasNext();) {
      auto item = e.NextObject();
      visited.push_back(item->value);
      if (item->value == c.at) {
        for (int r : c.remove) f.list.RemoveLink(f.items[r]->link);
      }
    }
    EXPECT_EQ(visited, c.visited) << "at " << c.at;
    EXPECT_EQ(f.Values(), c.left) << "at " << c.at;
    EXPECT_EQ(f.list.Count(), static_cast<int>(c.left.size()));
  }
}

TEST(List, RangeForSurvivesRemovingTheCurrentElement) {
  Fixture f(3);
  std::vector<int> visited;
  for (auto& item : f.list) {
    visited.push_back(item->value);
    f.list.Remove(item);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(f.list.IsEmpty());
}

TEST(List, RemoveByIdentityAndStaleLinksAreHarmless) {
  Fixture f(3);
  EXPECT_TRUE(f.list.Remove(f.items[1].get()));
  EXPECT_FALSE(f.list.Remove(f.items[1].get()));
  f.list.RemoveLink(f.items[1]->link);  // already out: ignored
  f.list.RemoveLink(nullptr);
  TList<Item> other;
  other.RemoveLink(f.items[0]->link);  // another list's link: ignored
  EXPECT_EQ(f.Values(), (std::vector<int>{0, 2}));
  EXPECT_EQ(f.list.Last()->value, 2);
}

// A copy of the elements is stale after any change of membership, and only then.
TEST(List, ChangesCountEveryAppendAndRemovalOnly) {
  Fixture f(4);
  struct Step {
    const char* what;
    std::function<void()> act;
    bool changes;
  };
  const std::vector<Step> steps = {
      {"walk", [&] { f.Values(); }, false},
      {"remove a middle one", [&] { f.list.RemoveLink(f.items[1]->link); }, true},
      {"remove it again", [&] { f.list.RemoveLink(f.items[1]->link); }, false},
      {"remove by identity", [&] { f.list.Remove(f.items[2]); }, true},
      {"remove what is not there", [&] { f.list.Remove(f.items[2]); }, false},
      {"append", [&] { f.list.AddLast(f.items[1]); }, true},
      {"remove during a walk",
       [&] {
         for (auto& e : f.list)
           if (e->value == 3) f.list.RemoveLink(f.items[3]->link);
       },
       true},
      {"clear", [&] { f.list.Clear(); }, true},
      {"clear an empty list", [&] { f.list.Clear(); }, false},
  };
  for (const Step& s : steps) {
    const uint64_t before = f.list.Changes();
    s.act();
    EXPECT_EQ(f.list.Changes() != before, s.changes) << s.what;
  }
}

TEST(List, AppendAfterRemovingTheTail) {
  Fixture f(2);
  f.list.RemoveLink(f.items[1]->link);
  f.list.AddLast(std::make_shared<Item>(9));
  EXPECT_EQ(f.Values(), (std::vector<int>{0, 9}));
}

TEST(List, ElementHoldingItsOwnLinkIsFreedOnRemoval) {
  std::weak_ptr<Item> watch;
  TList<Item> list;
  {
    auto item = std::make_shared<Item>(1);
    item->link = list.AddLast(item);
    watch = item;
  }
  list.RemoveLink(watch.lock()->link);
  EXPECT_TRUE(watch.expired());
}

// A walk hands out references into the list: what it handed out or stands on
// stays valid while it is open, even when removed or cleared, and is let go
// once the outermost walk ends (elements holding their own links included).
TEST(List, RemovedDuringAWalkLivesUntilTheWalkEnds) {
  for (const bool clear : {false, true}) {
    Fixture f(4);
    std::vector<std::weak_ptr<Item>> watch(f.items.begin(), f.items.end());
    f.items.clear();
    std::vector<int> visited;
    {
      auto outer = f.list.ObjectEnumerator();
      const std::shared_ptr<Item>& first = outer.NextObject();
      for (auto& item : f.list) {  // nested walk removes as it goes
        visited.push_back(item->value);
        if (clear) {
          f.list.Clear();
        } else {
          f.list.RemoveLink(item->link);
        }
        EXPECT_EQ(item->value, visited.back());
      }
      EXPECT_EQ(first->value, 0) << "clear " << clear;
      for (auto& w : watch) EXPECT_FALSE(w.expired()) << "clear " << clear;
      EXPECT_FALSE(outer.HasNext());
    }
    EXPECT_EQ(visited, clear ? std::vector<int>{0} : (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(f.list.IsEmpty());
    for (auto& w : watch) EXPECT_TRUE(w.expired()) << "clear " << clear;
    f.list.AddLast(std::make_shared<Item>(7));
    EXPECT_EQ(f.Values(), (std::vector<int>{7}));
  }
}

// Removed elements leave gaps that are reclaimed, at the ends or all at
// once; links kept from before must still remove exactly their element.
TEST(List, ManyRemovalsKeepOrderAndLinks) {
  struct Case {
    const char* what;
    bool (*removeFirst)(int);  // by link, before the checks
  };
  const Case cases[] = {
      {"from the front", [](int i) { return i < 250; }},
      {"from the back", [](int i) { return i >= 50; }},
      {"most of the middle", [](int i) { return i % 5 != 0 && i > 3 && i < 290; }},
  };
  for (const Case& c : cases) {
    Fixture f(300);
    std::vector<int> left;
    for (int i = 0; i < 300; ++i) {
      if (c.removeFirst(i)) {
        f.list.RemoveLink(f.items[i]->link);
      } else {
        left.push_back(i);
      }
    }
    // Then every other survivor, through the links kept all along.
    std::vector<int> kept;
    for (size_t k = 0; k < left.size(); ++k) {
      if (k % 2) {
        f.list.RemoveLink(f.items[left[k]]->link);
      } else {
        kept.push_back(left[k]);
      }
    }
    f.list.AddLast(std::make_shared<Item>(1000));
    kept.push_back(1000);
    EXPECT_EQ(f.Values(), kept) << c.what;
    EXPECT_EQ(f.list.Count(), static_cast<int>(kept.size())) << c.what;
    EXPECT_EQ(f.list.First()->value, kept.front()) << c.what;
    EXPECT_EQ(f.list.Last()->value, 1000) << c.what;
  }
}

TEST(List, LongListIsDestroyedWithoutRecursion) {
  auto list = MakeList<Item>();
  for (int i = 0; i < 1000000; ++i) ListAppend(list, std::make_shared<Item>(i));
  EXPECT_EQ(list->Count(), 1000000);
  list.reset();
}

}  // namespace
