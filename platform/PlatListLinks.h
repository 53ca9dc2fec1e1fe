// The link operations of intrusive doubly linked lists: nodes of type N whose
// pointer members Next and Prev link them; the list keeps its first and last
// node. Every list of the code links its nodes through these.
#pragma once

namespace plat
{

template <class N, N* N::*Next, N* N::*Prev>
struct ListLinks
{
    static void LinkFirst(N*& first, N*& last, N* item)
    {
        item->*Next = first;
        item->*Prev = nullptr;
        if (first)
            first->*Prev = item;
        else
            last = item;
        first = item;
    }

    static void LinkLast(N*& first, N*& last, N* item)
    {
        item->*Prev = last;
        item->*Next = nullptr;
        if (last)
            last->*Next = item;
        else
            first = item;
        last = item;
    }

    // After anchor; first when anchor is null.
    static void LinkAfter(N*& first, N*& last, N* anchor, N* item)
    {
        if (!anchor)
        {
            LinkFirst(first, last, item);
            return;
        }
        item->*Prev = anchor;
        item->*Next = anchor->*Next;
        if (anchor->*Next)
            (anchor->*Next)->*Prev = item;
        else
            last = item;
        anchor->*Next = item;
    }

    // Before anchor; last when anchor is null.
    static void LinkBefore(N*& first, N*& last, N* anchor, N* item)
    {
        if (!anchor)
        {
            LinkLast(first, last, item);
            return;
        }
        item->*Next = anchor;
        item->*Prev = anchor->*Prev;
        if (anchor->*Prev)
            (anchor->*Prev)->*Next = item;
        else
            first = item;
        anchor->*Prev = item;
    }

    // Leaves the item's own links as they were.
    static void Unlink(N*& first, N*& last, N* item)
    {
        if (item->*Prev)
            (item->*Prev)->*Next = item->*Next;
        else
            first = item->*Next;
        if (item->*Next)
            (item->*Next)->*Prev = item->*Prev;
        else
            last = item->*Prev;
    }
};

} // namespace plat
