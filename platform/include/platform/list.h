// A doubly linked list of object references. The list holds the lasting
// reference of its elements. A walk survives removal of any element,
// including the one just handed out, and removal through a kept link is O(1).
#pragma once

#include <cstddef>
#include <memory>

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
  ~TList() { Clear(); }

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
    n->prev->next = n->next;
    if (n->next) {
      n->next->prev = n->prev;
    } else {
      tail_ = n->prev;
    }
    // Drop the reference now: an element may hold its own link (a cycle).
    n->value.reset();
    --count_;
  }

  // By identity; searches the list. Returns whether it was found.
  bool Remove(const T* value) {
    for (Node* n = head_->next.get(); n; n = n->next.get()) {
      if (n->value.get() == value) {
        RemoveLink(LinkOf(n));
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
    while (n) {
      Link next = n->next;
      n->owner = nullptr;
      n->value.reset();
      n = std::move(next);
    }
    head_->next.reset();
    tail_ = head_.get();
    count_ = 0;
  }

  class TListEnum {
   public:
    explicit TListEnum(Link start) : cur_(std::move(start)) { Skip(); }
    bool HasNext() {
      Skip();
      return cur_ != nullptr;
    }
    // Hands out the current element and already steps to the next one, so
    // removing the element just handed out does not disturb the walk.
    std::shared_ptr<T> NextObject() {
      Skip();
      if (!cur_) return nullptr;
      std::shared_ptr<T> v = cur_->value;
      cur_ = cur_->next;
      Skip();
      return v;
    }

   private:
    void Skip() {
      while (cur_ && !cur_->owner) cur_ = cur_->next;
    }
    Link cur_;
  };

  TListEnum ObjectEnumerator() const { return TListEnum(head_->next); }

  // Range-for over the same walk: for (auto& e : list) ...
  class iterator {
   public:
    iterator() = default;
    explicit iterator(TListEnum e) : e_(std::move(e)), has_(true) { Advance(); }
    const std::shared_ptr<T>& operator*() const { return v_; }
    iterator& operator++() {
      Advance();
      return *this;
    }
    bool operator!=(const iterator&) const { return v_ != nullptr; }
    bool operator==(const iterator& o) const { return !(*this != o); }

   private:
    void Advance() { v_ = has_ && e_.HasNext() ? e_.NextObject() : nullptr; }
    TListEnum e_{nullptr};
    bool has_ = false;
    std::shared_ptr<T> v_;
  };
  iterator begin() const { return iterator(ObjectEnumerator()); }
  iterator end() const { return iterator(); }

 private:
  Link LinkOf(Node* n) const { return n->prev->next; }

  Link head_;  // sentinel
  Node* tail_;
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
