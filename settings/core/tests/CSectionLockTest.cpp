// CSectionLock and CSectionLockGuard: mutual exclusion, re-entry by the owner, release at scope end.
#include "CSectionLockGuard.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(CSectionLock, a_guard_serialises_two_threads) {
    CSectionLock lock;
    long counter = 0;
    auto work = [&] {
        for (int i = 0; i < 20000; ++i) {
            CSectionLockGuard guard(&lock);
            const long seen = counter;
            std::this_thread::yield();
            counter = seen + 1;
        }
    };
    std::thread other(work);
    work();
    other.join();
    EXPECT_EQ(counter, 40000);
}

TEST(CSectionLock, the_owner_may_lock_again_and_every_operation_answers_true) {
    CSectionLock lock;
    EXPECT_EQ(lock.Lock(), TRUE);
    EXPECT_EQ(lock.Lock(5), TRUE);
    EXPECT_EQ(lock.Unlock(), TRUE);
    EXPECT_EQ(lock.Unlock(), TRUE);
    {
        CSectionLockGuard guard(&lock);
        CSectionLockGuard again(&lock);
    }
    // Released by both guards: another thread gets it.
    bool taken = false;
    std::thread other([&] {
        CSectionLockGuard guard(&lock);
        taken = true;
    });
    other.join();
    EXPECT_TRUE(taken);
}

} // namespace
