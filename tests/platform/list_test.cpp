#include <gtest/gtest.h>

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

// What is appended while a walk is open is visited by it, also when the walk
// stands on a removed element or on a cleared list. `at` -1 appends before
// the walk's first step.
TEST(List, WalkVisitsWhatIsAppendedDuringIt) {
  enum class Then { Nothing, RemoveCurrent, Clear };
  struct Case {
    int size, at;
    Then then;
    std::vector<int> visited, left;
  };
  const Case cases[] = {
      {3, 1, Then::Nothing, {0, 1, 2, 9}, {0, 1, 2, 9}},
      {3, 2, Then::RemoveCurrent, {0, 1, 2, 9}, {0, 1, 9}},
      {3, 0, Then::Clear, {0, 9}, {9}},
      {0, -1, Then::Nothing, {9}, {9}},
  };
  for (const Case& c : cases) {
    Fixture f(c.size);
    std::vector<int> visited;
    auto e = f.list.ObjectEnumerator();
    const auto act = [&](int value) {
      if (value != c.at) return;
      if (c.then == Then::RemoveCurrent) f.list.RemoveLink(f.items[value]->link);
      if (c.then == Then::Clear) f.list.Clear();
      f.list.AddLast(std::make_shared<Item>(9));
    };
    act(-1);
    while (e.HasNext()) {
      visited.push_back(e.NextObject()->value);
      act(visited.back());
    }
    EXPECT_EQ(visited, c.visited) << "at " << c.at;
    EXPECT_EQ(f.Values(), c.left) << "at " << c.at;
  }
}

// An element whose destructor removes another one (which may remove a third)
// leaves the list in order, inside a walk or not, and every element removed is
// freed once no walk needs it.
TEST(List, RemovalsByAnElementsDestructor) {
  struct Dropper {
    ~Dropper() {
      if (list) list->RemoveLink(partner);
    }
    int value = 0;
    TList<Dropper>* list = nullptr;
    TList<Dropper>::Link partner;  // removed when this one goes
  };
  struct Case {
    const char* what;
    std::vector<int> partner;  // of each element; -1: none
    bool inWalk;               // removed while a walk stands on element 0
    int remove;                // -1: Clear
    std::vector<int> visited, left;
  };
  const Case cases[] = {
      {"one ahead", {-1, 3, -1, -1}, false, 1, {}, {0, 2}},
      {"one behind", {-1, -1, 0, -1}, false, 2, {}, {1, 3}},
      {"a chain", {-1, 2, 3, -1}, false, 1, {}, {0}},
      {"a chain, in a walk", {-1, 2, 3, -1}, true, 1, {0, 2, 3}, {0}},
      {"a chain back to the walk's own", {-1, 0, 1, -1}, true, 2, {0, 1, 3}, {3}},
      {"clear", {1, 2, 3, 0}, false, -1, {}, {}},
      {"clear, in a walk", {1, 2, 3, 0}, true, -1, {0}, {}},
  };
  for (const Case& c : cases) {
    TList<Dropper> list;
    std::vector<std::weak_ptr<Dropper>> watch;
    std::vector<TList<Dropper>::Link> links;
    for (size_t i = 0; i < c.partner.size(); ++i) {
      auto d = std::make_shared<Dropper>();
      d->value = static_cast<int>(i);
      d->list = &list;
      links.push_back(list.AddLast(d));
      watch.push_back(d);
    }
    for (size_t i = 0; i < c.partner.size(); ++i)
      if (c.partner[i] >= 0) watch[i].lock()->partner = links[c.partner[i]];
    const auto remove = [&] {
      if (c.remove < 0) {
        list.Clear();
      } else {
        list.RemoveLink(links[c.remove]);
      }
    };
    std::vector<int> visited;
    if (c.inWalk) {
      for (auto& d : list) {
        visited.push_back(d->value);
        if (d->value == 0) remove();
      }
    } else {
      remove();
    }
    std::vector<int> left, alive;
    for (auto& d : list) left.push_back(d->value);
    for (size_t i = 0; i < watch.size(); ++i)
      if (!watch[i].expired()) alive.push_back(static_cast<int>(i));
    EXPECT_EQ(visited, c.visited) << c.what;
    EXPECT_EQ(left, c.left) << c.what;
    EXPECT_EQ(alive, c.left) << c.what;
    EXPECT_EQ(list.Count(), static_cast<int>(c.left.size())) << c.what;
    if (!c.left.empty()) {
      EXPECT_EQ(list.Last()->value, c.left.back()) << c.what;
    }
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
