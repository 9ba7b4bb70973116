// A doubly linked list of object references. The list holds the lasting
// reference of its elements. A walk survives removal of any element,
// including the one just handed out, and removal through a kept link is O(1).
//
// Walks hand out references into the list instead of copies, so a step costs
// no reference counting. While a walk is open, removed nodes (and their
// elements) are held by the list and let go when the last walk ends, so what
// a walk handed out or stands on stays valid. A list outlives its walks; a
// walk, like any change, belongs to one thread at a time.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class TList {
 public:
  struct Node {
    std::shared_ptr<T> value;
    // Kept when the node is unlinked, so a walk standing on it can go on.
    std::shared_ptr<Node> next;
    Node* prev = nullptr;
    TList* owner = nullptr;
  };
  using Link = std::shared_ptr<Node>;

  TList() : head_(std::make_shared<Node>()), tail_(head_.get()) {}
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() {
    assert(walks_ == 0);
    Clear();
  }

  Link AddLast(std::shared_ptr<T> value) {
    auto node = std::make_shared<Node>();
    node->value = std::move(value);
    node->owner = this;
    node->prev = tail_;
    tail_->next = node;
    tail_ = node.get();
    ++count_;
    return node;
  }

  // O(1). A link that is null or no longer in this list is ignored.
  void RemoveLink(const Link& link) {
    Node* n = link.get();
    if (!n || n->owner != this) return;
    n->owner = nullptr;
    Link self = std::move(n->prev->next);  // `link` may be this very pointer
    n->prev->next = n->next;
    if (n->next) {
      n->next->prev = n->prev;
    } else {
      tail_ = n->prev;
    }
    --count_;
    Release(std::move(self));
  }

  // By identity; searches the list. Returns whether it was found.
  bool Remove(const T* value) {
    for (Node* n = head_->next.get(); n; n = n->next.get()) {
      if (n->value.get() == value) {
        RemoveLink(n->prev->next);
        return true;
      }
    }
    return false;
  }
  bool Remove(const std::shared_ptr<T>& value) { return Remove(value.get()); }

  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  std::shared_ptr<T> First() const { return head_->next ? head_->next->value : nullptr; }
  std::shared_ptr<T> Last() const { return tail_ == head_.get() ? nullptr : tail_->value; }

  void Clear() {
    // Unlink front to back without recursion: long chains of shared_ptr
    // would otherwise be destroyed recursively.
    Link n = std::move(head_->next);
    tail_ = head_.get();
    count_ = 0;
    while (n) {
      Link next = n->next;
      n->owner = nullptr;
      Release(std::move(n));
      n = std::move(next);
    }
  }

  class TListEnum {
   public:
    TListEnum() = default;
    explicit TListEnum(const TList* list) : list_(list), cur_(list->head_->next.get()) {
      ++list_->walks_;
      Skip();
    }
    TListEnum(const TListEnum& o) : list_(o.list_), cur_(o.cur_) {
      if (list_) ++list_->walks_;
    }
    TListEnum(TListEnum&& o) noexcept : list_(std::exchange(o.list_, nullptr)), cur_(o.cur_) {}
    TListEnum& operator=(TListEnum o) noexcept {
      std::swap(list_, o.list_);
      std::swap(cur_, o.cur_);
      return *this;
    }
    ~TListEnum() {
      if (list_) list_->EndWalk();
    }

    bool HasNext() {
      Skip();
      return cur_ != nullptr;
    }
    // Hands out the current element and already steps to the next one, so
    // removing the element just handed out does not disturb the walk. The
    // reference stays valid while this walk is open.
    const std::shared_ptr<T>& NextObject() {
      Skip();
      if (!cur_) return kNone;
      const std::shared_ptr<T>& v = cur_->value;
      cur_ = cur_->next.get();
      Skip();
      return v;
    }

   private:
    void Skip() {
      while (cur_ && !cur_->owner) cur_ = cur_->next.get();
    }
    static inline const std::shared_ptr<T> kNone;
    const TList* list_ = nullptr;
    Node* cur_ = nullptr;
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
  // An unlinked node: its element is dropped now (an element may hold its
  // own link, a cycle), or once the last open walk ends.
  void Release(Link node) const {
    if (walks_ > 0) {
      held_.push_back(std::move(node));
    } else {
      node->value.reset();
    }
  }

  void EndWalk() const {
    if (--walks_ > 0 || held_.empty()) return;
    // Taken out first: letting an element go may open and end another walk.
    // Front to back, so no node frees a chain of others; the storage goes
    // too, as a walk that cleared thousands must not keep it.
    std::vector<Link> held = std::move(held_);
    held_ = {};
    for (Link& n : held) {
      n->value.reset();
      n.reset();
    }
  }

  Link head_;  // sentinel
  Node* tail_;
  int count_ = 0;
  mutable int walks_ = 0;
  mutable std::vector<Link> held_;
};

template <class T>
std::shared_ptr<TList<T>> MakeList() {
  return std::make_shared<TList<T>>();
}

template <class T>
typename TList<T>::Link ListAppend(const std::shared_ptr<TList<T>>& list, std::shared_ptr<T> value) {
  return list->AddLast(std::move(value));
}
