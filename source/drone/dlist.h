// The doubly linked lists of the drone code (tasks, a task's lead drones, a
// leader's members, a drone's waypoints): records with prev and next.
#pragma once

// Links the node at the tail of the list.
template <typename Node> void list_append(Node *&head, Node *node)
{
    Node *tail = head;
    while (tail != nullptr && tail->next != nullptr)
        tail = tail->next;
    node->prev = tail;
    node->next = nullptr;
    if (tail != nullptr)
        tail->next = node;
    else
        head = node;
}

// Links the node at the head of the list.
template <typename Node> void list_push_front(Node *&head, Node *node)
{
    node->prev = nullptr;
    node->next = head;
    if (head != nullptr)
        head->prev = node;
    head = node;
}

// Takes the node out of the list (the head moves on when it was first).
template <typename Node> void list_unlink(Node *&head, Node *node)
{
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else
        head = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    node->prev = node->next = nullptr;
}
