// Kernel object handles: values, lookups and CloseHandle.
#include "../src/HandleTable.h"
#include "windows.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Reports its own destruction through a flag owned by the test, so that tests can see when the
// last reference goes. The flag must outlive the object.
class Probe : public qmr::KernelObject {
public:
    explicit Probe(bool* destroyed) : m_destroyed(destroyed) {}
    ~Probe() override { *m_destroyed = true; }

private:
    bool* m_destroyed;
};

} // namespace

// The table holds the one lasting reference, so closing the handle destroys the object at once. A
// second close finds nothing and must fail without touching anything.
TEST(HandleTable, close_handle_frees_the_object_and_a_second_close_is_refused) {
    bool destroyed = false;
    HANDLE h = qmr::HandleTable::Insert(std::make_shared<Probe>(&destroyed));
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Handle values are multiples of four, which the made-up value 0x7 in the next test is not.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(h) % 4, 0u);
    // The reference returned here is a temporary and is gone at the end of the statement. If it
    // were kept, the close below would not destroy the object.
    EXPECT_NE(qmr::HandleTable::LookupAs<Probe>(h), nullptr);

    SetLastError(0xdeadbeef);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(qmr::HandleTable::Lookup(h), nullptr);

    SetLastError(0xdeadbeef);
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(HandleTable, handles_that_were_never_open_are_refused) {
    for (HANDLE h : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, reinterpret_cast<HANDLE>(0x7)}) {
        SetLastError(0xdeadbeef);
        EXPECT_FALSE(CloseHandle(h));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    }
}

// Closing removes the handle but not an object someone still holds. The new handle is made while
// the old object lives on and must get another value, so a stale handle cannot reach the new
// object.
TEST(HandleTable, an_object_in_use_outlives_its_closed_handle_and_values_are_not_reused) {
    bool destroyed = false;
    HANDLE h = qmr::HandleTable::Insert(std::make_shared<Probe>(&destroyed));
    auto inUse = qmr::HandleTable::Lookup(h);
    ASSERT_TRUE(CloseHandle(h));
    EXPECT_FALSE(destroyed);
    bool other = false;
    HANDLE h2 = qmr::HandleTable::Insert(std::make_shared<Probe>(&other));
    EXPECT_NE(h2, h);
    // This drops the last reference, so the destructor runs here and not at the close.
    inUse.reset();
    EXPECT_TRUE(destroyed);
    EXPECT_TRUE(CloseHandle(h2));
}

// The handle is open in both lookups, so the null answer can come only from the mismatch of types.
TEST(HandleTable, kind_lookups_answer_null_for_another_kind) {
    struct Other : qmr::KernelObject {};
    HANDLE h = qmr::HandleTable::Insert(std::make_shared<Other>());
    EXPECT_EQ(qmr::HandleTable::LookupAs<Probe>(h), nullptr);
    EXPECT_NE(qmr::HandleTable::LookupAs<Other>(h), nullptr);
    EXPECT_TRUE(CloseHandle(h));
}

// Eight threads each make 500 objects, so 4000 destructions are expected in the end: fewer would
// mean a leak.
TEST(HandleTable, threads_may_open_look_up_and_close_handles_at_the_same_time) {
    std::atomic<int> destroyed{0};
    struct Counted : qmr::KernelObject {
        explicit Counted(std::atomic<int>* c) : m_c(c) {}
        ~Counted() override { ++*m_c; }
        std::atomic<int>* m_c;
    };
    // Failures are counted in an atomic and checked once after the threads have been joined.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                HANDLE h = qmr::HandleTable::Insert(std::make_shared<Counted>(&destroyed));
                // The second close must fail. If another thread had been given the same value in
                // between, it would succeed and close that thread's object.
                if (!qmr::HandleTable::LookupAs<Counted>(h) || !CloseHandle(h) || CloseHandle(h))
                    ++failures;
            }
        });
    }
    // The threads use the counters by reference, so they must have finished before the totals are
    // read and the locals go away.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(destroyed.load(), 8 * 500);
}
