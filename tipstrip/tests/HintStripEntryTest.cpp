// The plug-in's exports, loaded from the device as the host loads it.
#include "TipTestSupport.h"

namespace {

using QueryPageIdFn = int (*)(int*);
using CreatePageFn = int (*)(CQMRPage**, int);

// The cast goes by way of a plain function pointer because compilers may warn about a direct cast
// between unrelated function types. A name the module lacks stays null through both casts, which
// the null checks in SetUp rely on.
template <class Fn> Fn Export(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class HintStripEntry : public ::testing::Test {
protected:
    void SetUp() override {
        tiptest::InstallFile(device, HINTSTRIP_DLL_PATH, "HintStrip.dll");
        module = LoadLibraryW(L"HintStrip.dll");
        ASSERT_NE(nullptr, module);
        queryPageId = Export<QueryPageIdFn>(module, "QueryPageId");
        createPage = Export<CreatePageFn>(module, "CreatePage");
        ASSERT_NE(nullptr, queryPageId);
        ASSERT_NE(nullptr, createPage);
    }
    void TearDown() override {
        // googletest runs TearDown even after a fatal failure in SetUp, so the module can still be
        // null here.
        if (module)
            FreeLibrary(module);
    }
    qmr::testing::TempDevice device;
    HMODULE module = nullptr;
    QueryPageIdFn queryPageId = nullptr;
    CreatePageFn createPage = nullptr;
};

} // namespace

TEST_F(HintStripEntry, query_page_id_writes_255_and_answers_0) {
    // Starts as something other than 255, so a call that writes nothing fails the check.
    int id = static_cast<int>(0xdeadbeef);
    EXPECT_EQ(0, queryPageId(&id));
    EXPECT_EQ(255, id);
}

TEST_F(HintStripEntry, create_page_keeps_its_integer_as_the_sub_page_and_refuses_a_filled_pointer) {
    CQMRPage* page = nullptr;
    ASSERT_EQ(0, createPage(&page, 7));
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(7u, page->m_nSubPageId);
    EXPECT_EQ(255u, page->m_nPageId);
    EXPECT_EQ(255, page->GetPageID());

    CQMRPage* first = page;
    EXPECT_EQ(1, createPage(&page, 3));
    EXPECT_EQ(first, page);
    EXPECT_EQ(7u, page->m_nSubPageId);
    // Must happen before TearDown frees the module: the page's destructor is code in that library.
    delete page;
}
