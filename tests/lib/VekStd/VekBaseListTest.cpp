/*
 * Checks the linked list, its counting form and the string list built in the same manner. The
 * elements carry their own links, so the base lists neither allocate nor copy: the tests link
 * objects on the stack and read the links directly. Walking a list from both ends and comparing
 * the results shows whether each insert and delete updated both directions. The string list
 * differs in that it allocates its elements and, unless told otherwise, releases them too.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lib/VekStd/VekBaseList.h"
#include "lib/VekStd/VekStringList.h"

namespace
{

// The cast in the two walkers below is valid because the tests put nothing but Item objects into
// these lists.
struct Item : CVekBaseListElem
{
    explicit Item(int n) : v(n) {}
    int v;
};

std::vector<int> Forward(const CVekBaseList& l)
{
    std::vector<int> out;
    for (CVekBaseListElem* p = l.GetFirst(); p; p = p->Next())
        out.push_back(static_cast<Item*>(p)->v);
    return out;
}

// Walks the backward links but puts each value at the front, so a consistent list gives the same
// order as Forward.
std::vector<int> Backward(const CVekBaseList& l)
{
    std::vector<int> out;
    for (CVekBaseListElem* p = l.GetLast(); p; p = p->Prev())
        out.insert(out.begin(), static_cast<Item*>(p)->v);
    return out;
}

} // namespace

TEST(VekBaseList, EveryInsertIntoAnEmptyListMakesFirstAndLast)
{
    // Each round uses a fresh list, so every kind of insert has to set both ends itself. A null
    // position means the front for InsertAfter and the back for InsertBefore, which is the same
    // place here.
    for (int op = 0; op < 4; ++op)
    {
        CVekBaseList l;
        Item a(1);
        switch (op)
        {
        case 0: l.InsertFirst(&a); break;
        case 1: l.InsertLast(&a); break;
        case 2: l.InsertAfter(nullptr, &a); break;
        case 3: l.InsertBefore(nullptr, &a); break;
        }
        EXPECT_EQ(l.GetFirst(), &a) << op;
        EXPECT_EQ(l.GetLast(), &a) << op;
        EXPECT_EQ(a.m_pNext, nullptr);
        EXPECT_EQ(a.m_pPrev, nullptr);
        // Removing the sole element must clear both ends, or the list would still point at an
        // object that is about to go away.
        l.Delete(&a);
        EXPECT_EQ(l.GetFirst(), nullptr);
        EXPECT_EQ(l.GetLast(), nullptr);
    }
}

TEST(VekBaseList, InsertPositionsKeepBothDirectionsConsistent)
{
    CVekBaseList l;
    Item a(1), b(2), c(3), d(4), e(5), f(6);
    l.InsertLast(&b);
    l.Insert(&a);                // 1 2
    l.InsertAfter(&b, &d);       // 1 2 4 (new last)
    l.InsertBefore(&d, &c);      // 1 2 3 4
    l.InsertAfter(nullptr, &e);  // 5 1 2 3 4
    l.InsertBefore(nullptr, &f); // 5 1 2 3 4 6
    EXPECT_EQ(Forward(l), (std::vector<int>{5, 1, 2, 3, 4, 6}));
    EXPECT_EQ(Backward(l), Forward(l));

    l.Delete(&c);
    EXPECT_EQ(Forward(l), (std::vector<int>{5, 1, 2, 4, 6}));
    EXPECT_EQ(Backward(l), Forward(l));
    // The deleted element keeps its old links until it is inserted again.
    EXPECT_EQ(c.m_pPrev, &b);
    EXPECT_EQ(c.m_pNext, &d);
    // Inserting overwrites both old links, so a removed element can be used again without being
    // cleared first.
    l.InsertFirst(&c);
    EXPECT_EQ(c.m_pPrev, nullptr);
    EXPECT_EQ(c.m_pNext, &e);

    // Removes the last and then the first element, the two cases in which an end of the list has
    // to move.
    l.Delete(&f);
    l.Delete(&c);
    EXPECT_EQ(Forward(l), (std::vector<int>{5, 1, 2, 4}));
    EXPECT_EQ(Backward(l), Forward(l));
    // The elements live on the stack, so this may drop them from the list but must not free them.
    l.FastDeleteAll();
    EXPECT_EQ(l.GetFirst(), nullptr);
    EXPECT_EQ(l.GetLast(), nullptr);
}

TEST(VekBaseList, WithCountCountsEveryInsertAndDelete)
{
    CVekBaseListWithCount l;
    Item a(1), b(2), c(3), d(4);
    l.InsertFirst(&a);
    l.InsertLast(&b);
    l.InsertAfter(&a, &c);
    l.InsertBefore(&a, &d);
    // One insert of each kind, so a kind that bypassed the counter would show here.
    EXPECT_EQ(l.GetCount(), 4);
    EXPECT_EQ(Forward(l), (std::vector<int>{4, 1, 3, 2}));
    l.Delete(&c);
    EXPECT_EQ(l.GetCount(), 3);
    l.FastDeleteAll();
    EXPECT_EQ(l.GetCount(), 0);
    EXPECT_EQ(l.GetFirst(), nullptr);
}

TEST(VekStringList, NewestTextIsFoundFirst)
{
    CVekStringList l;
    EXPECT_FALSE(l.AllocAndInsert(nullptr));
    ASSERT_TRUE(l.AllocAndInsert("Alpha"));
    CVekStringListElem* pOld = l.GetFirst();
    ASSERT_TRUE(l.AllocAndInsert("beta"));
    ASSERT_TRUE(l.AllocAndInsert("Alpha"));
    CVekStringListElem* pNew = l.GetFirst();
    EXPECT_STREQ(pNew->GetString(), "Alpha");
    EXPECT_NE(pNew, pOld);
    // The list now reads Alpha, beta, Alpha from the front. The search starts at the newest
    // element, so a later text hides an equal older one until it is deleted.
    EXPECT_EQ(l.Find("Alpha"), pNew);
    EXPECT_EQ(l.Find("ALPHA"), nullptr);
    EXPECT_EQ(l.FindIgnoreCase("aLPHA"), pNew);
    EXPECT_EQ(l.FindIgnoreCase("BETA"), pNew->Next());
    EXPECT_EQ(l.Find(nullptr), nullptr);

    l.Delete(pNew);
    EXPECT_EQ(l.Find("Alpha"), pOld);
    l.Delete(nullptr);
}

TEST(VekStringList, WithoutOwnershipElementsSurviveTheList)
{
    CVekStringListElem* pKept = nullptr;
    {
        // Passing false leaves the elements to the caller, so the pointer taken inside the block
        // is still valid after the list is gone.
        CVekStringList l(false);
        ASSERT_TRUE(l.AllocAndInsert("kept"));
        pKept = l.GetFirst();
    }
    ASSERT_NE(pKept, nullptr);
    EXPECT_STREQ(pKept->GetString(), "kept");
    // The list freed nothing: the caller does.
    std::free(pKept->m_pString);
    // The text has to be freed before this, since the pointer to it is stored in the element. The
    // text needs free and the element needs delete.
    delete pKept;
}
