/*
 * Checks the pointer list, the pointer array and the array template for order, bounds, growth and
 * arguments that refer to the container itself. Many items are small numbers cast to pointers,
 * which are stored and compared but not dereferenced, so there is nothing to allocate or free.
 * Lists are also read backwards, because a broken backward link does not show in a forward walk.
 * The array tests look mainly at what a change of size leaves in the slots: kept, shifted or
 * cleared elements.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacUtils/Mfc/Array.h"
#include "MacUtils/Mfc/PtrArray.h"
#include "MacUtils/Mfc/PtrList.h"
#include "MacUtils/Mfc/String.h"

// Turns a number into a recognisable item that must not be dereferenced. P(0) is a null pointer
// and looks the same as a cleared slot.
static void* P(uintptr_t n)
{
    return reinterpret_cast<void*>(n);
}

static std::vector<uintptr_t> Items(const CPtrList& list)
{
    std::vector<uintptr_t> out;
    // GetNext returns the item at pos and moves pos to the following node. Null ends the walk, and
    // an empty list starts with null.
    POSITION pos = list.GetHeadPosition();
    while (pos)
        out.push_back(reinterpret_cast<uintptr_t>(list.GetNext(pos)));
    return out;
}

// Follows the backward links from the tail, so the result must be that of Items reversed.
static std::vector<uintptr_t> ItemsBackwards(const CPtrList& list)
{
    std::vector<uintptr_t> out;
    POSITION pos = list.GetTailPosition();
    while (pos)
        out.push_back(reinterpret_cast<uintptr_t>(list.GetPrev(pos)));
    return out;
}

TEST(PtrList, FindIndexBounds)
{
    CPtrList list;
    EXPECT_EQ(list.FindIndex(0), nullptr);
    for (uintptr_t i = 1; i <= 5; ++i)
        list.AddTail(P(i));
    struct
    {
        int index;
        // The items are 1 to 5, one more than their index, which leaves 0 free to stand for a null
        // position.
        uintptr_t item; // 0: no node
    } cases[] = {{-1, 0}, {INT32_MIN, 0}, {0, 1}, {2, 3}, {4, 5}, {5, 0}, {6, 0}};
    for (auto& c : cases)
    {
        POSITION pos = list.FindIndex(c.index);
        if (c.item == 0)
            EXPECT_EQ(pos, nullptr) << c.index;
        else
            EXPECT_EQ(list.GetAt(pos), P(c.item)) << c.index;
    }
}

TEST(PtrList, FindFromTheHeadAndAfterAPosition)
{
    CObList list;
    CObject a, b;
    list.AddTail(&a);
    POSITION first = list.AddTail(&b);
    list.AddTail(&a);
    POSITION second = list.AddTail(&b);
    // The search begins behind the position given, not at it, so passing in the last hit finds the
    // next one; null means from the head.
    EXPECT_EQ(list.Find(&b), first);
    EXPECT_EQ(list.Find(&b, nullptr), first);
    EXPECT_EQ(list.Find(&b, first), second);
    EXPECT_EQ(list.Find(&b, second), nullptr);
    CObject c;
    EXPECT_EQ(list.Find(&c), nullptr);
}

TEST(PtrList, InsertAndRemoveKeepTheLinks)
{
    // A block size of 3, as in MFC, makes the seven items below need more than one block.
    CPtrList list(3);
    POSITION p2 = list.AddTail(P(2));
    list.AddHead(P(1));
    list.AddTail(P(4));
    list.InsertAfter(p2, P(3));
    list.InsertBefore(nullptr, P(0)); // at the head
    list.InsertAfter(nullptr, P(5));  // at the tail
    list.InsertBefore(list.GetHeadPosition(), P(9));
    EXPECT_EQ(Items(list), (std::vector<uintptr_t>{9, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(ItemsBackwards(list), (std::vector<uintptr_t>{5, 4, 3, 2, 1, 0, 9}));
    EXPECT_EQ(list.GetCount(), 7);

    list.RemoveAt(p2); // other positions stay valid
    EXPECT_EQ(list.RemoveHead(), P(9));
    EXPECT_EQ(list.RemoveTail(), P(5));
    EXPECT_EQ(Items(list), (std::vector<uintptr_t>{0, 1, 3, 4}));
    EXPECT_EQ(ItemsBackwards(list), (std::vector<uintptr_t>{4, 3, 1, 0}));
    EXPECT_EQ(list.GetHead(), P(0));
    EXPECT_EQ(list.GetTail(), P(4));

    while (!list.IsEmpty())
        list.RemoveHead();
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
    EXPECT_EQ(list.RemoveHead(), nullptr); // an empty list gives nothing
    // Once emptied, the list has neither head nor tail, so this add must set both again.
    list.AddTail(P(8));
    EXPECT_EQ(Items(list), (std::vector<uintptr_t>{8}));

    // Many nodes across blocks, removed from the middle while walking.
    for (uintptr_t i = 0; i < 100; ++i)
        list.AddTail(P(100 + i));
    POSITION pos = list.GetHeadPosition();
    while (pos)
    {
        POSITION cur = pos;
        // pos moves on before cur is removed, so the node the loop visits next is still in the
        // list.
        uintptr_t v = reinterpret_cast<uintptr_t>(list.GetNext(pos));
        if (v % 2)
            list.RemoveAt(cur);
    }
    // The 8 and 100 new items less the 50 odd ones make 51. The old tail, 199, was odd, which
    // leaves 198.
    EXPECT_EQ(list.GetCount(), 51);
    EXPECT_EQ(list.GetTail(), P(198));
}

TEST(PtrList, AddingWholeListsKeepsTheirOrder)
{
    CPtrList a, b;
    a.AddTail(P(1));
    a.AddTail(P(2));
    b.AddTail(P(3));
    b.AddTail(P(4));
    // The type of the argument chooses the overload: a pointer to a list adds its items, not the
    // pointer itself.
    a.AddTail(&b);
    // Putting the items at the head one by one from the front would turn them round to 4, 3.
    a.AddHead(&b);
    EXPECT_EQ(Items(a), (std::vector<uintptr_t>{3, 4, 1, 2, 3, 4}));

    // A list added to itself takes the items it held before, once.
    CPtrList c;
    c.AddTail(P(1));
    c.AddTail(P(2));
    // The copying has to stop at the old tail; a walk until null would follow the nodes it adds
    // and not end.
    c.AddTail(&c);
    EXPECT_EQ(Items(c), (std::vector<uintptr_t>{1, 2, 1, 2}));
    c.AddHead(&c);
    EXPECT_EQ(c.GetCount(), 8);
    EXPECT_EQ(Items(c), (std::vector<uintptr_t>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(PtrArray, GrowthClearsNewSlots)
{
    CPtrArray a;
    EXPECT_EQ(a.Add(P(1)), 0);
    EXPECT_EQ(a.Add(P(2)), 1);
    a.SetAtGrow(5, P(6));
    EXPECT_EQ(a.GetSize(), 6);
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(a.GetAt(i), nullptr);
    a.SetSize(1);
    a.SetSize(4); // slots that were used before come back cleared
    EXPECT_EQ(a.GetAt(0), P(1));
    EXPECT_EQ(a.GetAt(1), nullptr);
    EXPECT_EQ(a.GetAt(3), nullptr);

    for (uintptr_t i = 0; i < 10000; ++i)
        a.Add(P(i + 10));
    // The 4 slots and 10000 adds make 10004, and the last item is P(9999 + 10).
    EXPECT_EQ(a.GetSize(), 10004);
    EXPECT_EQ(a.GetAt(10003), P(10009));
    a.FreeExtra();
    // Giving up spare room may move the elements, so one is read again afterwards.
    EXPECT_EQ(a.GetAt(10003), P(10009));
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
    a.FreeExtra();
    EXPECT_EQ(a.Add(P(3)), 0);
}

TEST(PtrArray, InsertRemoveAppendCopy)
{
    CPtrArray a;
    for (uintptr_t i = 1; i <= 4; ++i)
        a.Add(P(i));
    a.InsertAt(1, P(9), 2);
    ASSERT_EQ(a.GetSize(), 6);
    uintptr_t expect1[] = {1, 9, 9, 2, 3, 4};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(a[i], P(expect1[i])) << i;

    a.InsertAt(8, P(7)); // past the end: grows to 9
    EXPECT_EQ(a.GetSize(), 9);
    EXPECT_EQ(a[6], nullptr);
    EXPECT_EQ(a[8], P(7));

    // From 1, 9, 9, 2, 3, 4, null, null, 7 this takes out both nines. Of the 100 asked for next,
    // only the 3 slots from index 4 on exist, which leaves 1, 2, 3, 4.
    a.RemoveAt(1, 2);
    a.RemoveAt(4, 100); // cut at the end
    ASSERT_EQ(a.GetSize(), 4);
    uintptr_t expect2[] = {1, 2, 3, 4};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a[i], P(expect2[i]));

    CPtrArray b;
    b.Add(P(5));
    b.Add(P(6));
    a.InsertAt(2, &b);
    EXPECT_EQ(a[2], P(5));
    EXPECT_EQ(a[3], P(6));
    EXPECT_EQ(a[4], P(3));
    CPtrArray empty;
    a.InsertAt(0, &empty);
    EXPECT_EQ(a.GetSize(), 6);

    // Append returns the index of the first element added, which is the old size.
    EXPECT_EQ(a.Append(b), 6);
    EXPECT_EQ(a.GetSize(), 8);
    EXPECT_EQ(a[7], P(6));
    // The source grows while it is being copied, so the old size of 8 has to be the limit; a[15]
    // is then a copy of a[7].
    EXPECT_EQ(a.Append(a), 8);
    EXPECT_EQ(a.GetSize(), 16);
    EXPECT_EQ(a[15], P(6));

    b.Copy(a);
    EXPECT_EQ(b.GetSize(), 16);
    EXPECT_EQ(b[2], P(5));
}

TEST(CArray, StringElementsSurviveGrowthInsertAndRemove)
{
    CArray<CString, CString> a;
    // 300 adds outgrow the storage along the way, and strings that own their text must arrive
    // intact in the new one.
    for (int i = 0; i < 300; ++i)
        a.Add(CString(("s" + std::to_string(i)).c_str()));
    ASSERT_EQ(a.GetSize(), 300);
    EXPECT_STREQ(a[0], "s0");
    EXPECT_STREQ(a[299], "s299");

    a.InsertAt(1, CString("new"), 3);
    EXPECT_STREQ(a[0], "s0");
    EXPECT_STREQ(a[1], "new");
    EXPECT_STREQ(a[3], "new");
    EXPECT_STREQ(a[4], "s1");
    // Three new elements in front move the last string from 299 to 302.
    EXPECT_STREQ(a[302], "s299");

    a.RemoveAt(1, 3);
    EXPECT_STREQ(a[1], "s1");
    EXPECT_EQ(a.GetSize(), 300);

    // The value inserted may be one of the array's own elements.
    a.InsertAt(0, a[299], 2);
    EXPECT_STREQ(a[0], "s299");
    EXPECT_STREQ(a[1], "s299");
    // The size is 302 at this point, so slots 302 to 399 are new, and index 350 lies among them.
    a.SetAtGrow(400, a[0]);
    EXPECT_STREQ(a[400], "s299");
    EXPECT_STREQ(a[350], ""); // new slots are empty strings

    // Elements are copies: changing one changes nothing outside.
    CString outside("keep");
    a.SetAt(5, outside);
    // ElementAt gives access to the stored string itself, so this changes the array and must not
    // reach the string it was set from.
    a.ElementAt(5) += "!";
    EXPECT_STREQ(outside, "keep");
    EXPECT_STREQ(a.GetAt(5), "keep!");

    a.SetSize(2);
    EXPECT_EQ(a.GetSize(), 2);
    a.FreeExtra();
    EXPECT_STREQ(a[1], "s299");
    a.RemoveAll();
    EXPECT_EQ(a.GetSize(), 0);
}

TEST(CArray, BytesAndPointers)
{
    CArray<unsigned char, unsigned char> bytes;
    // The size stays 0 and 1000 is the growth step, as in MFC, so the first Add still returns
    // index 0.
    bytes.SetSize(0, 1000);
    for (int i = 0; i < 2500; ++i)
        EXPECT_EQ(bytes.Add((unsigned char)i), i);
    // 2499 is 9 * 256 + 195, so the byte stored is 195.
    EXPECT_EQ(bytes[2499], (unsigned char)(2499 & 0xFF));
    bytes.SetSize(3000);
    EXPECT_EQ(bytes[2999], 0);
    EXPECT_EQ(bytes.ElementAt(2500), 0);

    CArray<void*, void*> ptrs;
    ptrs.SetAtGrow(3, P(4));
    EXPECT_EQ(ptrs.GetSize(), 4);
    EXPECT_EQ(ptrs[0], nullptr);
    ptrs.InsertAt(10, P(1));
    EXPECT_EQ(ptrs.GetSize(), 11);
    // Indexes outside the array are ignored: -1, and 11, which is one past the last index of 10.
    ptrs.RemoveAt(-1);
    ptrs.RemoveAt(11);
    EXPECT_EQ(ptrs.GetSize(), 11);
}
