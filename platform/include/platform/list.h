// A list of object references in order of appending: a doubly linked list
// of nodes behind a sentinel. The list holds the lasting reference of its
// elements, and removal through a kept link is O(1).
//
// A walk survives any removal: while a walk is open a removed node is only
// marked and stays linked, so the walk passes over it, and what the walk
// handed out stays valid. Marked nodes are unlinked, and their elements let
// go, when the last open walk ends. A list outlives its walks; a walk, like
// any change, belongs to one thread at a time.
#pragma once

#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

template <class T>
class TList {
 public:
  // What an element keeps to be removed without a search.
  struct Node {
    TList* owner = nullptr;  // null once removed
    Node* prev = nullptr;
    std::shared_ptr<Node> next;  // the list's hold on the following node
    std::shared_ptr<T> value;
  };
  using Link = std::shared_ptr<Node>;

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
    node->prev = tail_;
    node->value = std::move(value);
    tail_->next = node;
    tail_ = node.get();
    ++count_;
    return node;
  }

  // O(1). A link that is null or no longer in this list is ignored.
  void RemoveLink(const Link& link) {
    if (link && link->owner == this) Take(link.get());
  }

  // By identity; searches the list. Returns whether it was found.
  bool Remove(const T* value) {
    for (Node* n = head_.next.get(); n; n = n->next.get()) {
      if (n->owner && n->value.get() == value) {
        Take(n);
        return true;
      }
    }
    return false;
  }
  bool Remove(const std::shared_ptr<T>& value) { return Remove(value.get()); }

  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }

  std::shared_ptr<T> First() const {
    for (Node* n = head_.next.get(); n; n = n->next.get())
      if (n->owner) return n->value;
    return nullptr;
  }
  std::shared_ptr<T> Last() const {
    for (Node* n = tail_; n != &head_; n = n->prev)
      if (n->owner) return n->value;
    return nullptr;
  }

  void Clear() {
    for (Node* n = head_.next.get(); n; n = n->next.get()) {
      if (n->owner && walks_ > 0) removed_.push_back(n);
      n->owner = nullptr;
    }
    count_ = 0;
    if (walks_ > 0) return;
    // Node by node, not by the chain's own destructors: a long chain would
    // recurse. Every link is let go above, before any element, whose
    // destructor may use one.
    Link chain = std::move(head_.next);
    tail_ = &head_;
    while (chain) {
      Link next = std::move(chain->next);
      std::shared_ptr<T> value = std::move(chain->value);
      chain = std::move(next);
    }
  }

  class TListEnum {
   public:
    TListEnum() = default;
    explicit TListEnum(const TList* list) : list_(list), at_(&list->head_) { ++list_->walks_; }
    TListEnum(const TListEnum& o) : list_(o.list_), at_(o.at_) {
      if (list_) ++list_->walks_;
    }
    TListEnum(TListEnum&& o) noexcept : list_(std::exchange(o.list_, nullptr)), at_(o.at_) {}
    TListEnum& operator=(TListEnum o) noexcept {
      std::swap(list_, o.list_);
      std::swap(at_, o.at_);
      return *this;
    }
    ~TListEnum() {
      if (list_) list_->EndWalk();
    }

    bool HasNext() {
      if (!list_) return false;
      while (at_->next && !at_->next->owner) at_ = at_->next.get();
      return at_->next != nullptr;
    }
    // The walk stands on the node it handed out, which stays linked while
    // the walk is open: removing it, or anything else, does not disturb the
    // walk, and what is appended meanwhile is still reached.
    const std::shared_ptr<T>& NextObject() {
      if (!HasNext()) return kNone;
      at_ = at_->next.get();
      return at_->value;
    }

   private:
    static inline const std::shared_ptr<T> kNone;
    const TList* list_ = nullptr;
    const Node* at_ = nullptr;  // last handed out, or the sentinel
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
  // Marks n removed; unlinks it now unless a walk is open.
  void Take(Node* n) {
    n->owner = nullptr;
    --count_;
    if (walks_ > 0) {
      removed_.push_back(n);
    } else {
      Unlink(n);
    }
  }

  void Unlink(Node* n) const {
    Link self = std::move(n->prev->next);  // `n` lives on in it until the end
    n->prev->next = std::move(n->next);
    (n->prev->next ? n->prev->next->prev : tail_) = n->prev;
    // Dropped last, with the list in order: the element may hold its own
    // link (a cycle), and its destructor may change the list.
    std::shared_ptr<T> value = std::move(n->value);
  }

  void EndWalk() const {
    // Still open while the marked elements are let go: what their
    // destructors remove is marked too and unlinked by this same loop.
    // The storage goes as well, so a list keeps nothing of its busiest walk.
    if (walks_ == 1) {
      for (size_t i = 0; i < removed_.size(); ++i) Unlink(removed_[i]);
      removed_ = std::vector<Node*>();
    }
    --walks_;
  }

  // Mutable: a walk of a const list still unlinks what was removed during it.
  mutable Node head_;  // sentinel: its next is the first node
  mutable Node* tail_ = &head_;
  mutable int walks_ = 0;
  mutable std::vector<Node*> removed_;  // marked during the open walks, still linked
  int count_ = 0;
};

template <class T>
std::shared_ptr<TList<T>> MakeList() {
  return std::make_shared<TList<T>>();
}

template <class T>
typename TList<T>::Link ListAppend(const std::shared_ptr<TList<T>>& list, std::shared_ptr<T> value) {
  return list->AddLast(std::move(value));
}
