// A list of object references in order of appending. The list holds the
// lasting reference of its elements. A walk survives removal of any element,
// including the one just handed out, and removal through a kept link is O(1).
//
// The references sit in one array of slots, walked front to back: a walk
// reads neighbouring memory instead of chasing one node after another, and
// does no reference counting. A removed element leaves a gap, skipped by
// walks and reclaimed once no walk is open; while one is, the gap keeps its
// element, so what a walk handed out stays valid until the last walk ends.
// A list outlives its walks; a walk, like any change, belongs to one thread
// at a time.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class TList {
 public:
  // What an element keeps to be removed without a search.
  struct Node {
    TList* owner = nullptr;  // null once removed
    size_t slot = 0;         // its slot, counted from the first ever made
  };
  using Link = std::shared_ptr<Node>;

 private:
  struct Slot {
    std::shared_ptr<T> value;  // kept in a gap while a walk is open
    Link node;                 // null: a gap
  };

  // Slots in fixed chunks: appending moves none, so references stay valid.
  class Slots {
   public:
    size_t size() const { return size_; }
    Slot& operator[](size_t at) {
      const size_t p = head_ + at;
      return chunks_[p / kChunk][p % kChunk];
    }
    const Slot& operator[](size_t at) const { return const_cast<Slots&>(*this)[at]; }
    // One past the last slot of the chunk that holds slot `at`.
    const Slot* ChunkEnd(size_t at) const {
      return chunks_[(head_ + at) / kChunk].get() + kChunk;
    }
    void PushBack(Slot s) {
      if (head_ + size_ == chunks_.size() * kChunk) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
      (*this)[size_++] = std::move(s);
    }
    void PopFront() {
      (*this)[0] = Slot{};
      --size_;
      if (++head_ == kChunk) {
        chunks_.erase(chunks_.begin());
        head_ = 0;
      }
    }
    void PopBack() {
      (*this)[--size_] = Slot{};
      if ((head_ + size_ + kChunk - 1) / kChunk < chunks_.size()) chunks_.pop_back();
    }
    // All storage goes, so an emptied list keeps nothing of its busiest time.
    void Release() {
      if (size_ == 0) *this = Slots{};
    }

   private:
    static constexpr size_t kChunk = 16;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    size_t head_ = 0;  // first slot within chunks_[0]
    size_t size_ = 0;
  };

 public:

  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() {
    assert(walks_ == 0);
    Clear();
  }

  Link AddLast(std::shared_ptr<T> value) {
    auto node = std::make_shared<Node>();
    node->owner = this;
    node->slot = base_ + slots_.size();
    slots_.PushBack(Slot{std::move(value), node});
    ++count_;
    ++changes_;
    return node;
  }

  // O(1). A link that is null or no longer in this list is ignored.
  void RemoveLink(const Link& link) {
    Node* n = link.get();
    if (!n || n->owner != this) return;
    n->owner = nullptr;
    const size_t at = n->slot - base_;
    Link node = std::move(slots_[at].node);  // `link` may be this very pointer
    --count_;
    ++gaps_;
    ++changes_;
    if (walks_ > 0) {
      held_.push_back(at);
      return;
    }
    // Dropped last, with the list in order: an element may hold its own
    // link (a cycle), and its destructor may change the list.
    std::shared_ptr<T> value = std::move(slots_[at].value);
    Tidy();
  }

  // By identity; searches the list. Returns whether it was found.
  bool Remove(const T* value) {
    for (size_t at = 0; at < slots_.size(); ++at) {
      const Slot& s = slots_[at];
      if (s.node && s.value.get() == value) {
        const Link link = s.node;
        RemoveLink(link);
        return true;
      }
    }
    return false;
  }
  bool Remove(const std::shared_ptr<T>& value) { return Remove(value.get()); }

  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  // Goes up with every append and removal: whoever keeps a copy of the
  // elements can tell at once that it is stale, wherever the change was.
  uint64_t Changes() const { return changes_; }

  std::shared_ptr<T> First() const {
    for (size_t at = 0; at < slots_.size(); ++at)
      if (slots_[at].node) return slots_[at].value;
    return nullptr;
  }
  std::shared_ptr<T> Last() const {
    for (size_t at = slots_.size(); at-- > 0;)
      if (slots_[at].node) return slots_[at].value;
    return nullptr;
  }

  void Clear() {
    if (count_ > 0) ++changes_;
    if (walks_ > 0) {
      for (size_t at = 0; at < slots_.size(); ++at) {
        if (!slots_[at].node) continue;
        slots_[at].node->owner = nullptr;
        slots_[at].node.reset();
        held_.push_back(at);
        ++gaps_;
      }
      count_ = 0;
      return;
    }
    Slots old;
    std::swap(old, slots_);
    base_ += old.size();
    count_ = 0;
    gaps_ = 0;
    // Every link is let go before any element, whose destructor may use one.
    for (size_t at = 0; at < old.size(); ++at)
      if (old[at].node) old[at].node->owner = nullptr;
  }

  class TListEnum {
   public:
    TListEnum() = default;
    explicit TListEnum(const TList* list) : list_(list) { ++list_->walks_; }
    TListEnum(const TListEnum& o) : list_(o.list_), at_(o.at_), cur_(o.cur_), end_(o.end_) {
      if (list_) ++list_->walks_;
    }
    TListEnum(TListEnum&& o) noexcept
        : list_(std::exchange(o.list_, nullptr)), at_(o.at_), cur_(o.cur_), end_(o.end_) {}
    TListEnum& operator=(TListEnum o) noexcept {
      std::swap(list_, o.list_);
      std::swap(at_, o.at_);
      std::swap(cur_, o.cur_);
      std::swap(end_, o.end_);
      return *this;
    }
    ~TListEnum() {
      if (list_) list_->EndWalk();
    }

    bool HasNext() {
      if (!list_) return false;
      for (; at_ < list_->slots_.size(); ++at_, ++cur_) {
        if (cur_ == end_) Seat();
        if (cur_->node) return true;
      }
      return false;
    }
    // Hands out the current element and already steps to the next one, so
    // removing the element just handed out does not disturb the walk. The
    // reference stays valid while this walk is open.
    const std::shared_ptr<T>& NextObject() {
      if (!HasNext()) return kNone;
      // The element a few steps on is fetched while this one is worked on.
      if (end_ - cur_ > kAhead) __builtin_prefetch(cur_[kAhead].value.get());
      ++at_;
      return (cur_++)->value;
    }

   private:
    void Seat() {
      cur_ = &list_->slots_[at_];
      end_ = list_->slots_.ChunkEnd(at_);
    }
    static constexpr std::ptrdiff_t kAhead = 6;
    static inline const std::shared_ptr<T> kNone;
    const TList* list_ = nullptr;
    size_t at_ = 0;  // slots never move while a walk is open
    const Slot* cur_ = nullptr;  // slot at_, within its chunk
    const Slot* end_ = nullptr;
  };

  TListEnum ObjectEnumerator() const { return TListEnum(this); }

  // Range-for over the same walk: for (auto& e : list) ...
  class iterator {
   public:
    iterator() = default;
    explicit iterator(const TList* list) : e_(list) { Advance(); }
    const std::shared_ptr<T>& operator*() const { return *v_; }
    iterator& operator++() {
      Advance();
      return *this;
    }
    bool operator!=(const iterator&) const { return v_ != nullptr; }
    bool operator==(const iterator& o) const { return !(*this != o); }

   private:
    void Advance() { v_ = e_.HasNext() ? &e_.NextObject() : nullptr; }
    TListEnum e_;
    const std::shared_ptr<T>* v_ = nullptr;
  };
  iterator begin() const { return iterator(this); }
  iterator end() const { return iterator(); }

 private:
  void EndWalk() const {
    if (walks_ > 1) {
      --walks_;
      return;
    }
    // Still open while the gaps let go of their elements: what a destructor
    // removes joins the gaps, and nothing moves under the loop.
    while (!held_.empty()) {
      std::vector<size_t> held = std::move(held_);
      held_ = {};
      for (size_t at : held) std::shared_ptr<T> value = std::move(slots_[at].value);
    }
    walks_ = 0;
    Tidy();
  }

  // Reclaims gaps at both ends, and all of them once they pass half the
  // elements (each element moved is paid for by two gaps at most), so a
  // list keeps about what it holds.
  void Tidy() const {
    while (slots_.size() > 0 && !slots_[0].node) {
      slots_.PopFront();
      ++base_;
      --gaps_;
    }
    while (slots_.size() > 0 && !slots_[slots_.size() - 1].node) {
      slots_.PopBack();
      --gaps_;
    }
    slots_.Release();
    if (gaps_ <= static_cast<size_t>(count_) / 2 + 8) return;
    Slots live;
    for (size_t at = 0; at < slots_.size(); ++at) {
      Slot& s = slots_[at];
      if (!s.node) continue;
      s.node->slot = base_ + live.size();
      live.PushBack(std::move(s));
    }
    std::swap(slots_, live);
    gaps_ = 0;
  }

  // Mutable: a walk of a const list still holds gaps and reclaims them.
  mutable Slots slots_;
  mutable size_t base_ = 0;  // slot number of slots_[0]
  mutable size_t gaps_ = 0;
  int count_ = 0;
  uint64_t changes_ = 0;
  mutable int walks_ = 0;
  mutable std::vector<size_t> held_;  // gaps made during the open walks
};

template <class T>
std::shared_ptr<TList<T>> MakeList() {
  return std::make_shared<TList<T>>();
}

template <class T>
typename TList<T>::Link ListAppend(const std::shared_ptr<TList<T>>& list, std::shared_ptr<T> value) {
  return list->AddLast(std::move(value));
}
