#include <gtest/gtest.h>

#include <string>

#include "kel32/libs/Shared/BaseList.h"

namespace
{

struct Item : CBaseListItem
{
    explicit Item(char c) : name(c) {}
    char name;
};

struct VItem : CVirtBaseListItem
{
    explicit VItem(char c) : name(c) {}
    char name;
};

// The list read forwards and backwards; the two must agree.
template <class LIST, class ITEM>
std::string Order(const LIST& list)
{
    std::string forward, backward;
    for (auto* p = list.GetFirst(); p; p = p->Next())
        forward += static_cast<ITEM*>(p)->name;
    for (auto* p = list.GetLast(); p; p = p->Prev())
        backward.insert(backward.begin(), static_cast<ITEM*>(p)->name);
    EXPECT_EQ(forward, backward);
    if (list.GetFirst())
    {
        EXPECT_EQ(list.GetFirst()->Prev(), nullptr);
    }
    if (list.GetLast())
    {
        EXPECT_EQ(list.GetLast()->Next(), nullptr);
    }
    return forward;
}

template <class LIST, class ITEM>
void ExerciseList()
{
    LIST list;
    ITEM a('a'), b('b'), c('c'), d('d'), e('e'), f('f');
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);

    list.Insert(&b); // head
    list.InsertFirst(&a);
    list.InsertLast(&d);
    list.InsertAfter(&b, &c);
    EXPECT_EQ((Order<LIST, ITEM>(list)), "abcd");
    list.InsertAfter(&d, &e); // after the last: the new last
    EXPECT_EQ(list.GetLast(), &e);
    list.InsertBefore(&a, &f); // before the first: the new first
    EXPECT_EQ(list.GetFirst(), &f);
    EXPECT_EQ((Order<LIST, ITEM>(list)), "fabcde");

    list.Delete(&f); // the first
    EXPECT_EQ(list.GetFirst(), &a);
    list.Delete(&e); // the last
    EXPECT_EQ(list.GetLast(), &d);
    list.Delete(&c); // in the middle
    EXPECT_EQ((Order<LIST, ITEM>(list)), "abd");
    // A deleted item keeps its own links.
    EXPECT_EQ(c.Next(), &d);
    EXPECT_EQ(c.Prev(), &b);

    list.InsertAfter(nullptr, &e);  // NULL anchor: the head
    list.InsertBefore(nullptr, &f); // NULL anchor: the tail
    EXPECT_EQ((Order<LIST, ITEM>(list)), "eabdf");

    list.Delete(&e);
    list.Delete(&a);
    list.Delete(&b);
    list.Delete(&d);
    EXPECT_EQ((Order<LIST, ITEM>(list)), "f");
    list.Delete(&f); // the only item
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetLast(), nullptr);
    list.InsertLast(&a);
    EXPECT_EQ((Order<LIST, ITEM>(list)), "a");
}

} // namespace

TEST(BaseList, InsertDeleteAndEnds)
{
    ExerciseList<CBaseList, Item>();
}

TEST(VirtBaseList, InsertDeleteAndEnds)
{
    ExerciseList<CVirtBaseList, VItem>();
}

TEST(VirtBaseList, DestroyingTheListLeavesItemsAlone)
{
    VItem* a = new VItem('a');
    {
        CVirtBaseList list;
        list.Insert(a);
    }
    EXPECT_EQ(a->name, 'a');
    delete a;
}
