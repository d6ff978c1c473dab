// CArray and CStringArray: MFC growth, insertion and removal rules, and bad indexes kept inside the array.
#include "qmr/debuglog.h"
#include <afx.h>

#include <gtest/gtest.h>

#include <string>

namespace {
// Writes a comma after each element, so the text shows the size as well as the values: an empty
// array gives an empty text, and two zeros give "0,0,".
template <class A> std::wstring Dump(const A& a) {
    std::wstring out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out += std::to_wstring(a[i]) + L",";
    return out;
}
// Chosen over the template for string arrays, since std::to_wstring takes numbers only. An empty
// element shows as two commas in a row.
std::wstring Dump(const CStringArray& a) {
    std::wstring out;
    for (INT_PTR i = 0; i < a.GetCount(); ++i)
        out += std::wstring(a.GetAt(i)) + L",";
    return out;
}
} // namespace

TEST(CArray, add_insert_and_remove_keep_mfc_positions) {
    CArray<int, int> a;
    EXPECT_TRUE(a.IsEmpty());
    EXPECT_EQ(a.Add(10), 0);
    EXPECT_EQ(a.Add(30), 1);
    a.InsertAt(1, 20);
    // The third argument is a repeat count: two elements of value 5 go in front.
    a.InsertAt(0, 5, 2);
    EXPECT_EQ(Dump(a), L"5,5,10,20,30,");
    EXPECT_EQ(a.GetUpperBound(), 4);
    // Takes both fives and leaves 10,20,30, so index 1 in the next call is the 20.
    a.RemoveAt(0, 2);
    a.RemoveAt(1);
    EXPECT_EQ(Dump(a), L"10,30,");
    a.InsertAt(4, 7); // past the end: the array grows with zeros first
    EXPECT_EQ(Dump(a), L"10,30,0,0,7,");
    a.SetAt(2, 99);
    // ElementAt and the index operator give references, so these assignments must show up in the
    // array itself.
    a.ElementAt(3) = 98;
    a[0] = 1;
    EXPECT_EQ(Dump(a), L"1,30,99,98,7,");
    EXPECT_EQ(a.GetData()[2], 99);
    a.RemoveAll();
    EXPECT_EQ(a.GetCount(), 0);
}

TEST(CArray, set_size_grows_with_zeros_and_set_at_grow_reaches_the_index) {
    CArray<LONG, LONG> a;
    a.SetSize(3);
    EXPECT_EQ(Dump(a), L"0,0,0,");
    // From size 3 the array grows to 6: indexes 3 and 4 are filled with zeros and -1 lands at 5.
    a.SetAtGrow(5, -1);
    EXPECT_EQ(Dump(a), L"0,0,0,0,0,-1,");
    a.SetSize(2);
    EXPECT_EQ(Dump(a), L"0,0,");

    CArray<LONG, LONG> b;
    b.Add(8);
    // Append answers the index of the first element it added, which is the old size.
    EXPECT_EQ(a.Append(b), 2);
    EXPECT_EQ(a.Append(a), 3); // appending itself doubles it
    EXPECT_EQ(Dump(a), L"0,0,8,0,0,8,");
    b.Copy(a);
    EXPECT_EQ(Dump(b), L"0,0,8,0,0,8,");
    CArray<LONG, LONG> c;
    c.Add(1);
    c.InsertAt(1, &c); // inserting itself
    EXPECT_EQ(Dump(c), L"1,1,");
}

TEST(CArray, bad_indexes_are_logged_and_touch_nothing) {
    // The log is shared by the process, and the count at the end is exact, so earlier entries have
    // to go first.
    qmr::debuglog::Clear();
    CArray<int, int> a;
    a.Add(1);
    a.Add(2);
    EXPECT_EQ(a.GetAt(5), 0);
    EXPECT_EQ(a.GetAt(-1), 0);
    // The index equals the size and is already outside; SetAt does not grow the array as SetAtGrow
    // does.
    a.SetAt(2, 9);
    a.ElementAt(7) = 42; // a scratch element, not part of the array
    // Index 1 is valid, but five elements from there are not, so the whole call is refused and not
    // cut down to the one that exists.
    a.RemoveAt(1, 5);
    a.RemoveAt(-1);
    a.SetSize(-3);
    a.InsertAt(-1, 4);
    EXPECT_EQ(Dump(a), L"1,2,");
    EXPECT_EQ(a[9], 0);
    // Four reads and writes by index, two removals, one resize, one insertion and the a[9] just
    // above make nine entries. Dump stays within the size and adds none.
    EXPECT_EQ(qmr::debuglog::Count(L"CArray::"), 9u);
    EXPECT_TRUE(qmr::debuglog::Contains(L"CArray::RemoveAt: index or size 1 outside 0..2"));
}

TEST(CArray, string_arrays_take_wide_text_and_cstrings) {
    CStringArray keys;
    keys.Add(L"a");
    keys.Add(CString(L"b"));
    keys.InsertAt(0, L"first");
    // Index 4 is one past the next free place, so an empty string fills index 3.
    keys.SetAtGrow(4, L"last");
    EXPECT_EQ(Dump(keys), L"first,a,b,,last,");
    keys.Add(keys[0]); // an element of the array itself, while the array grows
    keys.Add(keys[1]);
    EXPECT_EQ(keys[5], L"first");
    EXPECT_EQ(keys[6], L"a");
    keys.ElementAt(1) += L"!";
    EXPECT_EQ(keys.GetAt(1), L"a!");
    // A null pointer still adds an element, an empty one at index 7, which brings the size to
    // eight.
    keys.Add(static_cast<LPCWSTR>(nullptr));
    EXPECT_TRUE(keys[7].IsEmpty());
    keys.RemoveAt(0, 7);
    EXPECT_EQ(keys.GetSize(), 1);
}
