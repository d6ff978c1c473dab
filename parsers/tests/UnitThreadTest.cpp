// The unit's own reports reach each page on the thread that registered it, through that thread's loop.
#include "qmr/clock.h"
#include "qmr/testing/TempDevice.h"
#include "qmr/unit/SimUnit.h"
#include "qmr/window.h"

#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRCommParser.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace qmr::unit;

namespace {

// Entry i of values and entry i of threads describe the same report. Nothing locks the two
// vectors, so one Listener must be filled by a single thread and read by another only when that
// thread cannot be writing.
struct Listener {
    std::vector<LPARAM> values;
    std::vector<std::thread::id> threads;
    static LRESULT CallBack(UINT, WPARAM, LPARAM l, void* ctx) {
        auto* self = static_cast<Listener*>(ctx);
        self->values.push_back(l);
        self->threads.push_back(std::this_thread::get_id());
        return 1;
    }
};

class UnitThreadTest : public ::testing::Test {
protected:
    // Passing nullptr drops a clock left by an earlier test, so the unit reads the platform clock,
    // which UseVirtual then lets RunFor move.
    void SetUp() override {
        SimUnit::Instance().SetClock(nullptr);
        SimUnit::Instance().Restart();
        qmr::clock::UseVirtual();
    }
    void TearDown() override {
        qmr::clock::UseReal();
        SimUnit::Instance().Restart();
    }
    qmr::testing::TempDevice m_device;
};

} // namespace

TEST_F(UnitThreadTest, a_calls_seconds_arrive_through_the_registering_threads_message_loop) {
    auto bt = SimUnit::Instance().Attach(Server::Bluetooth);
    Listener got;
    SimUnit::Instance().RegisterCallBack(bt, &Listener::CallBack, &got);
    SimUnit::Instance().StartCall(L"Ola", L"1");
    EXPECT_TRUE(got.values.empty());
    // 2500 ms reaches seconds 0, 1 and 2 but not 3, hence the first value 0 and the last value 2
    // below.
    qmr::RunFor(2500); // the loop runs the unit's timer; nobody calls Pump
    ASSERT_FALSE(got.values.empty());
    EXPECT_EQ(2, got.values.back());
    EXPECT_EQ(0, got.values.front());

    // The call is still running here, so three more seconds would add values if the registration
    // were still alive.
    SimUnit::Instance().UnregisterCallBack(bt, &Listener::CallBack, &got);
    size_t before = got.values.size();
    qmr::RunFor(3000);
    EXPECT_EQ(before, got.values.size());
    SimUnit::Instance().EndCall();
    SimUnit::Instance().Detach(bt);
}

TEST_F(UnitThreadTest, a_queued_report_is_delivered_to_each_registration_on_its_own_thread) {
    auto mainComm = SimUnit::Instance().Attach(Server::Comm);
    Listener mainGot, workerGot;
    SimUnit::Instance().RegisterCallBack(mainComm, &Listener::CallBack, &mainGot);

    // Handshake between the threads: 1 means the worker has registered, 2 means the main thread
    // has finished its checks and the worker may pump.
    std::atomic<int> step{0};
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        auto workerComm = SimUnit::Instance().Attach(Server::Comm);
        SimUnit::Instance().RegisterCallBack(workerComm, &Listener::CallBack, &workerGot);
        step = 1;
        while (step != 2)
            std::this_thread::yield();
        SimUnit::Instance().Pump();
        SimUnit::Instance().UnregisterCallBack(workerComm, &Listener::CallBack, &workerGot);
        SimUnit::Instance().Detach(workerComm);
    });
    while (step != 1)
        std::this_thread::yield();
    // Queued only after step 1, so both registrations exist. Checks up to the join use EXPECT,
    // because an ASSERT would return while worker is still joinable and std::terminate would end
    // the run.
    EXPECT_TRUE(SimUnit::Instance().Queue(Server::Comm, Report::Value(WM_COMM_INFO, WPARAM_COMM_SOURCE, 9)));
    SimUnit::Instance().Pump(); // the main thread delivers to its own registration only
    EXPECT_EQ(std::vector<LPARAM>({9}), mainGot.values);
    // The worker is still waiting for step 2, so nothing writes to workerGot during this read.
    EXPECT_TRUE(workerGot.values.empty());
    step = 2;
    worker.join();
    ASSERT_EQ(std::vector<LPARAM>({9}), workerGot.values);
    EXPECT_EQ(workerId, workerGot.threads[0]);
    EXPECT_EQ(std::this_thread::get_id(), mainGot.threads[0]);
    // A second Pump finds the report already used up for this registration, so the count stays at
    // 1.
    SimUnit::Instance().Pump();
    EXPECT_EQ(1u, mainGot.values.size());
    SimUnit::Instance().UnregisterCallBack(mainComm, &Listener::CallBack, &mainGot);
    SimUnit::Instance().Detach(mainComm);
}

TEST_F(UnitThreadTest, a_thread_stops_pumping_once_its_registrations_are_withdrawn_elsewhere) {
    auto comm = SimUnit::Instance().Attach(Server::Comm);
    Listener got;
    SimUnit::Instance().RegisterCallBack(comm, &Listener::CallBack, &got);
    // The registration goes away on another thread, and the join makes sure of that before this
    // thread's loop first runs.
    std::thread([&] { SimUnit::Instance().Detach(comm); }).join();
    // The first turn of this thread's timer finds nothing to deliver and ends the timer.
    EXPECT_GE(qmr::RunFor(150), 1);
    // A timer firing every 100 ms would have run about ten times in this span, so 0 shows that it
    // has ended.
    EXPECT_EQ(0, qmr::RunFor(1000));
    EXPECT_TRUE(got.values.empty());
}
