#pragma once

namespace Nurvo {

// The solver's active list: intrusive and singly linked through Node::next, so that pushing
// and popping never allocate. Node::active mirrors membership; callers test it before pushing.
template <class Node>
class NodeQueue
{
public:
    bool empty() const { return first_ == nullptr; }

    void pushFront(Node* node)
    {
        node->active = true;
        node->next = first_;
        first_ = node;
        if (last_ == nullptr)
            last_ = node;
    }

    void pushBack(Node* node)
    {
        node->active = true;
        node->next = nullptr;
        if (last_ != nullptr)
            last_->next = node;
        else
            first_ = node;
        last_ = node;
    }

    Node* popFront()
    {
        Node* node = first_;
        first_ = node->next;
        if (first_ == nullptr)
            last_ = nullptr;
        node->next = nullptr;
        node->active = false;
        return node;
    }

private:
    Node* first_ = nullptr;
    Node* last_ = nullptr;
};

} // namespace Nurvo
