// stListItemData: a new record's values and the record's ownership of its text.
#include "stListItemData.h"

#include <gtest/gtest.h>

namespace {

TEST(stListItemData, a_new_record_holds_minus_one_and_no_text) {
    stListItemData row;
    EXPECT_EQ(row.nItem, -1);
    EXPECT_EQ(row.nSubItem, -1);
    EXPECT_EQ(row.pszText, nullptr);
    EXPECT_EQ(row.nData, -1);
}

TEST(stListItemData, the_record_keeps_its_own_copy_of_the_text) {
    WCHAR name[] = L"Deutschland";
    stListItemData row(3, 0, name);
    EXPECT_EQ(row.nItem, 3);
    EXPECT_EQ(row.nSubItem, 0);
    EXPECT_EQ(row.nData, -1);
    ASSERT_NE(row.pszText, nullptr);
    // A different address alone would not prove a copy made at construction, so the caller's
    // buffer is also changed afterwards and the record must still hold the old text.
    EXPECT_NE(row.pszText, name);
    name[0] = L'X';
    EXPECT_STREQ(row.pszText, L"Deutschland");
}

// Valid indexes with no text: the copying constructor has to accept NULL instead of measuring it.
TEST(stListItemData, a_null_text_stays_null) {
    stListItemData row(1, 2, NULL);
    EXPECT_EQ(row.pszText, nullptr);
}

} // namespace
