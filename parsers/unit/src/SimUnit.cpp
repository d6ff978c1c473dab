// The simulated unit: one state, one call log and one set of report registrations for every parser object.
#include "qmr/unit/SimUnit.h"

#include "CodeTable.h"
#include "KeptRecords.h"
#include "UnitClock.h"
#include "UnitState.h"

#include "qmr/device.h"
#include "qmr/text.h"

#include <parsers/QMRBluetoothParser.h>
#include <parsers/QMRSettingParser.h>

#include "stGpsMonDatas.h"

#include "qmr/clock.h"
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <set>

namespace qmr::unit {
namespace {

void Debug(const std::wstring& line) {
    OutputDebugStringW(line.c_str());
}

// The names go into the call log and into the debug lines; the return after the switch covers a
// value that is none of the three actions.
const wchar_t* KeyOperation(KeyAction action) {
    switch (action) {
    case KeyAction::Down:
        return L"KeyDown";
    case KeyAction::Hold:
        return L"KeyHold";
    case KeyAction::Up:
        return L"KeyUp";
    }
    return L"Key";
}

// The default clock, in milliseconds. SetClock falls back to it when it is given an empty
// function.
uint64_t PlatformMs() {
    return qmr::clock::Now();
}

// How often a registering thread's message loop runs the unit's pump.
constexpr UINT kPumpMs = 100;
// The call log keeps at most this many calls.
constexpr size_t kMaxCalls = 20000;
// RequestInfo answers are kept for at most this many codes (the oldest set goes first).
constexpr size_t kMaxAnswers = 1024;

// Windows calls this from the message loop of the thread that set the timer, so Pump can tell from
// GetCurrentThreadId which registrations are its to serve.
void CALLBACK PumpTimerProc(HWND, UINT, UINT_PTR, DWORD) {
    SimUnit::Instance().Pump();
}

// For a record or a text the result points into the report's own storage, so the report must
// outlive the callback that receives it. A value passes unchanged, which is also how the address
// of a kept Wi-Fi record reaches a page.
LPARAM ParamOf(const Report& r) {
    switch (r.kind) {
    case Report::Kind::Record:
        return reinterpret_cast<LPARAM>(r.record.data());
    case Report::Kind::Text:
        return reinterpret_cast<LPARAM>(r.text.c_str());
    case Report::Kind::Value:
    case Report::Kind::GpsMonitor: // built at delivery
        break;
    }
    return r.value;
}

// A report that does not fit its code's row (RecordSizes.cpp) is refused with a debug line.
bool ReportFits(const Report& r, bool fromUnit) {
    std::string why;
    if (ReportFitsShape(r, fromUnit, why))
        return true;
    // The longest text is 0x and eight hex digits, 11 bytes with the terminator.
    char message[16];
    std::snprintf(message, sizeof message, "0x%X", r.message);
    Debug(L"[unit] report " + qmr::WideFromUtf8(message) + L"/" + std::to_wstring(r.wParam) + L" refused: " +
          qmr::WideFromUtf8(why) + L"\r\n");
    return false;
}

} // namespace

// One mutex guards all of this. Methods here expect the caller to hold it, except ChangeAndReport
// and StillRegistered, which take it themselves, and Deliver and Finish, which run callbacks and
// must be entered without it. The pattern throughout is to change state under the lock, copy out
// what is to be reported, unlock, and only then call pages.
struct SimUnit::Impl {
    struct Registration {
        // Never reused. Deliver checks by it that a target is still there, and the kept records
        // use it to tell which registrations could have been given a record.
        uint64_t id;
        ObjectId object;
        PFN_MCU_EVENT_CALLBACK callback;
        void* context;
        DWORD thread; // the registering thread, on which queued reports are delivered
    };
    // A report waiting for the pumps of the threads that still have to deliver it.
    struct Pending {
        Server server;
        Report report;
        // A thread is taken out once its pump has picked up its share; the report leaves the queue
        // when the set is empty.
        std::set<DWORD> threads;
        // 0 when the report carries no kept record.
        LPARAM kept = 0; // the kept record the report carries, held while it waits
    };

    // Recursive, so code that runs under the lock, such as a handler or the clock function, can
    // enter the unit again on the same thread without a deadlock.
    std::recursive_mutex mutex;
    bool loaded = false;
    // The device generation at the last load; when the device reports another one, EnsureLoaded
    // reads the settings again.
    unsigned generation = 0;
    UnitState state;
    LiveState live;
    CodeTables codes;
    std::map<ObjectId, Server> objects;
    ObjectId nextObject = 1;
    std::vector<Registration> registrations;
    uint64_t nextRegistration = 1;
    std::vector<CallRecord> calls;
    // An entry here replaces the code's handler in RequestInfo, even when its list is empty: the
    // request then succeeds and reports nothing.
    std::map<std::pair<Server, UINT>, std::vector<Report>> answers;
    std::map<std::pair<Server, UINT>, std::vector<LPARAM>> answerRecords; // kept records an answer holds
    std::deque<std::pair<Server, UINT>> answerOrder;                      // codes in the order first set
    // An empty record in this map makes GetSetting fail for its kind.
    std::map<std::pair<Server, UINT>, std::vector<BYTE>> getAnswers;      // GetSetting records set by tests
    std::deque<Pending> queue;
    // Kept by thread because a timer without a window belongs to the thread that set it and has to
    // be killed there.
    std::map<DWORD, UINT_PTR> timers; // each registering thread's pump timer
    std::map<int, MenuKeyHandler> menuHandlers;
    int nextToken = 1;
    std::function<uint64_t()> clock = PlatformMs;
    // Records pages keep by pointer that the unit no longer lists: injected copies, removed networks.
    KeptRecords kept;

    // 0 before the first registration. After three registrations nextRegistration is 4 and this
    // gives 3.
    uint64_t LastRegistration() const { return nextRegistration - 1; }

    // A record a page keeps by pointer must outlive the report: it is handed over as a kept copy, held
    // (for an answer or a queued report, or a delivery under way) until Release. Call with the lock held.
    Report Lasting(Server server, const Report& report, LPARAM& held) {
        // A held of 0 on return tells the caller that the report came back unchanged and that
        // there is nothing to release.
        held = 0;
        if (report.kind != Report::Kind::Record || report.message != WM_WIFI_INFO ||
            KnownRecordSize(report.message, report.wParam) != sizeof(LISTWIFIITEMINFO))
            return report;
        auto copy = std::make_unique<LISTWIFIITEMINFO>();
        // Reads the full size of the structure, so the report must have passed ReportFits first:
        // that check refuses a shorter record. SetAnswer, Inject and Queue all make it before they
        // come here.
        std::memcpy(copy.get(), report.record.data(), sizeof(LISTWIFIITEMINFO));
        held = kept.Keep(std::move(copy), server, LastRegistration());
        kept.Hold(held);
        // The report now carries the address as a value. Deliver accepts that because it checks
        // with fromUnit set, under which a value may stand for a record.
        return Report::Value(report.message, report.wParam, held);
    }

    // The last registration is read at release, not when the record was kept, because a page that
    // registered in between may have been given the record too. If a report is queued while the
    // last id is 3 and id 4 registers on a waiting thread before its pump, the release must count
    // up to 4.
    void Release(LPARAM record) {
        if (record != 0)
            kept.Release(record, LastRegistration());
    }

    // Frees the kept records that no answer, queued report or live registration can reach.
    void SweepKept() {
        // Each server's lowest live registration, found once per sweep rather than once per record.
        uint64_t lowest[kServerCount];
        // Marks which entries of lowest are filled in; the others are uninitialised until their
        // server is first asked for.
        bool found[kServerCount] = {};
        kept.Sweep([&](Server server) {
            const int s = static_cast<int>(server);
            if (!found[s]) {
                lowest[s] = UINT64_MAX;
                // With live ids 4 and 7 the answer is 4, which means that registrations 1 to 3 can
                // no longer be holding anything.
                for (const Registration& r : RegistrationsOfServer(server))
                    lowest[s] = std::min(lowest[s], r.id);
                found[s] = true;
            }
            return lowest[s];
        });
    }

    // Networks the Wi-Fi codes stopped listing become kept records, held by the queued reports that carry
    // them. True when there were any.
    bool AdoptRetired() {
        const bool any = !live.wifi.retired.empty();
        for (auto& record : live.wifi.retired) {
            // The address has to come from Keep, since the moved pointer no longer has it. It is
            // what the queued reports are matched against below.
            const LPARAM address = kept.Keep(std::move(record), Server::Wifi, LastRegistration());
            for (Pending& p : queue) {
                // Each queued report with this address takes a hold of its own, to be released
                // when that report leaves the queue. The test for 0 keeps an entry that already
                // holds a record from being counted twice.
                if (p.kept == 0 && p.report.kind == Report::Kind::Value && p.report.message == WM_WIFI_INFO &&
                    p.report.value == address) {
                    p.kept = address;
                    kept.Hold(address);
                }
            }
        }
        // Only emptied pointers are left after the moves; they must go, or the next call would
        // adopt them as records.
        live.wifi.retired.clear();
        return any;
    }

    // Lets go of the records before the entries that list them are erased. It leaves answerOrder
    // alone: a caller that replaces an answer keeps the code's place there, and one that drops the
    // answer removes the place itself.
    void ForgetAnswer(const std::pair<Server, UINT>& key) {
        for (LPARAM record : answerRecords[key])
            Release(record);
        answers.erase(key);
        answerRecords.erase(key);
    }

    // A long run that sets answers for ever new codes keeps the latest kMaxAnswers of them.
    void SetAnswerLocked(std::pair<Server, UINT> key, std::vector<Report> reports, std::vector<LPARAM> held) {
        // A code that is set again keeps its old place. After setting A, B and A again, A is still
        // the first to go.
        if (answers.count(key) != 0)
            ForgetAnswer(key);
        else
            answerOrder.push_back(key);
        answers[key] = std::move(reports);
        answerRecords[key] = std::move(held);
        while (answerOrder.size() > kMaxAnswers) {
            // The key is passed by reference into the deque, so the entry may be popped only after
            // ForgetAnswer has finished with it.
            ForgetAnswer(answerOrder.front());
            answerOrder.pop_front();
        }
    }

    // Drops the request answers and the GetSetting answers together. The sweep comes last, once
    // the holds are gone, so that it can free the records they kept.
    void ClearAnswersLocked() {
        for (auto& [key, records] : answerRecords)
            for (LPARAM record : records)
                Release(record);
        answers.clear();
        answerRecords.clear();
        answerOrder.clear();
        getAnswers.clear();
        SweepKept();
    }

    // A change made by a test or the host: what it broadcasts reaches every object of the server now.
    template <class Change> bool ChangeAndReport(Server server, Change change) {
        // The change runs under the lock and its broadcasts go out without it, on the calling
        // thread and before this returns. The result is the change's own and says nothing about
        // whether any page was registered.
        Outcome o;
        bool done = false;
        {
            std::lock_guard<std::recursive_mutex> lock(mutex);
            EnsureLoaded();
            UnitContext c(state, live, clock());
            done = change(c);
            // The targets are taken under the same lock as the change, so a page that registers
            // during the callbacks does not get a report of something that happened before it
            // came.
            o.server = RegistrationsOfServer(server);
            o.broadcasts = std::move(c.Broadcasts());
        }
        Finish(o);
        std::lock_guard<std::recursive_mutex> lock(mutex);
        // Done after delivery, because a broadcast may carry the address of a network record that
        // was just retired, and the sweep may free that record.
        AdoptRetired();
        SweepKept();
        return done;
    }

    // Must run before state or live is used. It reloads after a Restart or when the device
    // generation has moved on; registrations, set answers and queued reports stay as they are
    // across a reload.
    void EnsureLoaded() {
        if (loaded && generation == qmr::DeviceGeneration())
            return;
        generation = qmr::DeviceGeneration();
        state.Load(qmr::DeviceRoot() + "/unit.ini");
        ResetLive();
        loaded = true;
    }

    void ResetLive() {
        live.call = CallState{};
        WifiState& wifi = live.wifi;
        // The records are moved out before WifiState is replaced below: assigning over the list
        // would destroy them while pages may still point at them.
        for (auto& record : wifi.networks)
            wifi.retired.push_back(std::move(record));
        AdoptRetired();
        wifi = WifiState{};
    }

    // An id that is not attached, or no longer, counts as the setting server.
    Server ServerOf(ObjectId object) const {
        auto it = objects.find(object);
        return it == objects.end() ? Server::Setting : it->second;
    }

    void Log(ObjectId object, const wchar_t* operation, std::vector<int64_t> args,
             std::vector<BYTE> bytes = {}) {
        // A long run of the host keeps the latest calls only.
        if (calls.size() >= kMaxCalls)
            calls.erase(calls.begin(), calls.begin() + kMaxCalls / 2);
        calls.push_back(CallRecord{ServerOf(object), operation, std::move(args), std::move(bytes)});
    }

    // Returns copies, so the caller can walk the list after the lock is released and while
    // callbacks change the registrations.
    std::vector<Registration> RegistrationsOfObject(ObjectId object) const {
        std::vector<Registration> out;
        for (const Registration& r : registrations)
            if (r.object == object)
                out.push_back(r);
        return out;
    }

    std::vector<Registration> RegistrationsOfServer(Server server) const {
        std::vector<Registration> out;
        for (const Registration& r : registrations) {
            // Looks the object up itself instead of through ServerOf, so a registration whose
            // object is not attached is passed over and not counted for the setting server.
            auto it = objects.find(r.object);
            if (it != objects.end() && it->second == server)
                out.push_back(r);
        }
        return out;
    }

    // held: the kept record the report carries and holds, released when the report leaves the queue.
    void Enqueue(Server server, Report report, LPARAM held = 0) {
        // A set, because a thread delivers to all its registrations in one go: three registrations
        // on two threads leave two entries. With no registration at all the report is dropped and
        // its hold released at once.
        std::set<DWORD> threads;
        for (const Registration& r : RegistrationsOfServer(server))
            threads.insert(r.thread);
        if (!threads.empty())
            queue.push_back(Pending{server, std::move(report), std::move(threads), held});
        else
            Release(held);
    }

    bool ThreadHasRegistrations(DWORD thread) const {
        for (const Registration& r : registrations)
            if (r.thread == thread)
                return true;
        return false;
    }

    // Takes the lock itself, since Deliver calls it between callbacks with none held.
    bool StillRegistered(uint64_t id) {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        for (const Registration& r : registrations)
            if (r.id == id)
                return true;
        return false;
    }

    // Runs with no lock held, so callbacks may call back into the unit.
    void Deliver(const std::vector<Registration>& targets, const Report& report) {
        if (!ReportFits(report, true))
            return;
        for (const Registration& r : targets) {
            // Asked again before each target, because the list is a copy and an earlier callback
            // in this loop may have withdrawn a later one, whose context may be gone by now.
            if (!StillRegistered(r.id)) {
                Debug(L"[unit] callback unregistered during a report; not called\r\n");
                continue;
            }
            if (report.kind == Report::Kind::Record && report.textPointerAt != SIZE_MAX) {
                // A fresh copy with the pointer to this report's text, so copies of reports stay valid.
                std::vector<BYTE> record = report.record;
                const wchar_t* text = report.text.c_str();
                // The pointer is written only when it fits whole inside the record. The copy lives
                // for this one callback, so its address is no good to a page afterwards.
                if (report.textPointerAt + sizeof text <= record.size())
                    std::memcpy(record.data() + report.textPointerAt, &text, sizeof text);
                r.callback(report.message, report.wParam, reinterpret_cast<LPARAM>(record.data()), r.context);
                continue;
            }
            if (report.kind == Report::Kind::GpsMonitor) {
                // Lives while the callback runs; the page copies what it shows.
                stGpsMonDatas record;
                // Stops at the shorter of the two lists; with fewer texts than places, the
                // remaining places stay as the structure's constructor left them.
                for (size_t i = 0; i < kGpsMonitorTexts && i < report.texts.size(); ++i)
                    record.strings[i] = report.texts[i].c_str();
                r.callback(report.message, report.wParam, reinterpret_cast<LPARAM>(&record), r.context);
                continue;
            }
            r.callback(report.message, report.wParam, ParamOf(report), r.context);
        }
    }

    // What a handler produced, delivered once the lock is released.
    struct Outcome {
        // The answers go to caller, the registrations of the object that made the call; the
        // broadcasts go to server, those of every object of the same server. All of it is copied
        // or moved out of the unit, so it stays valid once the lock is released.
        std::vector<Registration> caller, server;
        std::vector<Report> answers, broadcasts;
        std::vector<std::pair<std::vector<Registration>, Report>> elsewhere;
        std::vector<std::pair<UINT, UINT>> menuKeys;
        std::vector<MenuKeyHandler> menuHandlers;
    };

    // Call with the lock held, after the handler has run. It empties the context by moving its
    // reports out, so it can be used once per context.
    Outcome Collect(ObjectId object, UnitContext& c) {
        Outcome o;
        o.caller = RegistrationsOfObject(object);
        o.server = RegistrationsOfServer(ServerOf(object));
        o.answers = std::move(c.Answers());
        o.broadcasts = std::move(c.Broadcasts());
        for (auto& [server, report] : c.Elsewhere())
            o.elsewhere.emplace_back(RegistrationsOfServer(server), std::move(report));
        o.menuKeys = std::move(c.MenuKeys());
        // The handlers are copied so that one of them may subscribe or unsubscribe while they run.
        // One that is unsubscribed after this point is still called for these keys.
        if (!o.menuKeys.empty())
            for (auto& [token, handler] : menuHandlers)
                o.menuHandlers.push_back(handler);
        return o;
    }

    // Call without the lock. A page gets the answers to its own call first, then the broadcasts,
    // then the reports for other servers, and the menu key handlers run last.
    void Finish(const Outcome& o) {
        for (const Report& r : o.answers)
            Deliver(o.caller, r);
        for (const Report& r : o.broadcasts)
            Deliver(o.server, r);
        for (const auto& [targets, r] : o.elsewhere)
            Deliver(targets, r);
        for (auto [key, subPage] : o.menuKeys)
            for (const MenuKeyHandler& h : o.menuHandlers)
                h(key, subPage);
    }

    ServerCodes& CodesOf(ObjectId object) { return codes[static_cast<int>(ServerOf(object))]; }

    std::wstring Where(ObjectId object, const wchar_t* operation, UINT code) const {
        return std::wstring(L"[unit] ") + ServerName(ServerOf(object)) + L" " + operation + L" " +
               std::to_wstring(code);
    }
};

SimUnit& SimUnit::Instance() {
    static SimUnit* unit = new SimUnit; // never destroyed: servers may be released during exit
    return *unit;
}

// The code tables are indexed by the Server value, as CodesOf and Pump read them. A server's codes
// come from its own function; the setting table also takes the factory mode key.
SimUnit::SimUnit() : m_impl(std::make_unique<Impl>()) {
    AddSettingCodes(m_impl->codes[static_cast<int>(Server::Setting)]);
    AddCommCodes(m_impl->codes[static_cast<int>(Server::Comm)]);
    AddAudioCodes(m_impl->codes[static_cast<int>(Server::Audio)]);
    AddBluetoothCodes(m_impl->codes[static_cast<int>(Server::Bluetooth)]);
    AddRadioCodes(m_impl->codes[static_cast<int>(Server::Radio)]);
    AddDvdCodes(m_impl->codes[static_cast<int>(Server::Dvd)]);
    AddDvdVirtCodes(m_impl->codes[static_cast<int>(Server::DvdVirt)]);
    AddSatRadioCodes(m_impl->codes[static_cast<int>(Server::SatRadio)]);
    AddIpodCodes(m_impl->codes[static_cast<int>(Server::Ipod)]);
    AddCdcCodes(m_impl->codes[static_cast<int>(Server::Cdc)]);
    AddWifiCodes(m_impl->codes[static_cast<int>(Server::Wifi)]);
    AddFSettingCodes(m_impl->codes[static_cast<int>(Server::FSetting)]);
    AddFactoryModeKey(m_impl->codes[static_cast<int>(Server::Setting)]);
}

// Defined here because destroying the unique_ptr needs the complete Impl, which only this source
// file has.
SimUnit::~SimUnit() = default;

// Ids start at 1 and are not given again, so a stale id can never name a newer object.
SimUnit::ObjectId SimUnit::Attach(Server server) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    ObjectId id = m_impl->nextObject++;
    m_impl->objects[id] = server;
    return id;
}

// Takes the object's registrations with it, then sweeps, since they may have been the last ones
// able to reach a kept record. The inner block ends the lock before UpdatePumpTimer. A
// registration made on another thread leaves that thread's timer running until its next Pump.
void SimUnit::Detach(ObjectId object) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        std::erase_if(m_impl->registrations,
                      [object](const Impl::Registration& r) { return r.object == object; });
        m_impl->objects.erase(object);
        m_impl->SweepKept();
    }
    UpdatePumpTimer();
}

// The calling thread runs the unit's pump from its message loop while it has registrations. Timers are
// set and killed without the unit's lock, since their procedure takes it.
void SimUnit::UpdatePumpTimer() {
    // Acts for the calling thread alone: it compares whether the thread has registrations with
    // whether it has a timer, notes the step to take under the lock, and takes it afterwards.
    DWORD thread = GetCurrentThreadId();
    UINT_PTR kill = 0;
    bool make = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        auto it = m_impl->timers.find(thread);
        bool wanted = m_impl->ThreadHasRegistrations(thread);
        if (wanted && it == m_impl->timers.end())
            make = true;
        else if (!wanted && it != m_impl->timers.end()) {
            kill = it->second;
            m_impl->timers.erase(it);
        }
    }
    if (kill != 0)
        KillTimer(nullptr, kill);
    if (make) {
        // Without a window SetTimer ignores the id passed in and returns a new one, which
        // KillTimer will need.
        UINT_PTR id = SetTimer(nullptr, 0, kPumpMs, &PumpTimerProc);
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        // 0 means no timer was made. Nothing is stored then, so the next call on this thread tries
        // again.
        if (id != 0)
            m_impl->timers[thread] = id;
    }
}

HRESULT SimUnit::RegisterCallBack(ObjectId object, PFN_MCU_EVENT_CALLBACK callback, void* context) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        // Logged before the checks, so a call that is refused shows up in the call log as well.
        m_impl->Log(object, L"RegisterEventCallBack",
                    {callback != nullptr, reinterpret_cast<intptr_t>(context)});
        if (callback == nullptr)
            return E_POINTER;
        // The same callback with the same context is registered once per object; a second entry
        // would have it called twice for each report. The same callback with another context is a
        // registration of its own.
        for (const Impl::Registration& r : m_impl->registrations)
            if (r.object == object && r.callback == callback && r.context == context)
                return S_FALSE;
        // The calling thread is recorded as the one on which queued reports will be delivered, so
        // a page has to register from a thread that runs a message loop to receive them.
        m_impl->registrations.push_back(
            {m_impl->nextRegistration++, object, callback, context, GetCurrentThreadId()});
    }
    UpdatePumpTimer();
    return S_OK;
}

HRESULT SimUnit::UnregisterCallBack(ObjectId object, PFN_MCU_EVENT_CALLBACK callback, void* context) {
    // A unique_lock, so that it can be let go before UpdatePumpTimer sets or kills a timer.
    std::unique_lock<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->Log(object, L"UnregisterEventCallBack",
                {callback != nullptr, reinterpret_cast<intptr_t>(context)});
    auto& regs = m_impl->registrations;
    for (auto it = regs.begin(); it != regs.end(); ++it) {
        if (it->object == object && it->callback == callback && it->context == context) {
            // Invalidates the iterator, so the function returns from here instead of going on with
            // the loop.
            regs.erase(it);
            m_impl->SweepKept();
            lock.unlock();
            UpdatePumpTimer();
            return S_OK;
        }
    }
    return S_FALSE;
}

// Finds the key in the table of the object's server, runs its handler under the lock and delivers
// the result before returning. S_OK means the key is known, not that it did anything: setting key
// 15 ignores Down and Hold, and on Up flips time.hour24 and broadcasts report 11.
HRESULT SimUnit::Key(ObjectId object, KeyAction action, UINT key) {
    Impl::Outcome outcome;
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        m_impl->EnsureLoaded();
        const wchar_t* op = KeyOperation(action);
        m_impl->Log(object, op, {key});
        auto& keys = m_impl->CodesOf(object).keys;
        auto it = keys.find(key);
        if (it == keys.end()) {
            Debug(m_impl->Where(object, op, key) + L": unknown key code\r\n");
            return E_INVALIDARG;
        }
        UnitContext c(m_impl->state, m_impl->live, m_impl->clock());
        it->second(c, action, key);
        outcome = m_impl->Collect(object, c);
    }
    m_impl->Finish(outcome);
    return S_OK;
}

// An answer set by SetAnswer comes before the code's handler and also serves a code that has no
// handler. Either way the reports reach only the registrations of the asking object, within this
// call.
HRESULT SimUnit::RequestInfo(ObjectId object, UINT code, LPARAM argument) {
    Impl::Outcome outcome;
    std::vector<LPARAM> delivering; // kept records of a set answer, held until they are delivered
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        m_impl->EnsureLoaded();
        m_impl->Log(object, L"RequestInfo", {code, argument});
        UnitContext c(m_impl->state, m_impl->live, m_impl->clock());
        const std::pair<Server, UINT> key{m_impl->ServerOf(object), code};
        auto answer = m_impl->answers.find(key);
        if (answer != m_impl->answers.end()) {
            for (const Report& r : answer->second)
                c.Answer(r);
            // The addresses are copied and held once more, because a callback may replace or clear
            // this answer, which releases the answer's own hold while its records are still being
            // delivered.
            delivering = m_impl->answerRecords[key];
            for (LPARAM record : delivering)
                m_impl->kept.Hold(record);
        } else {
            auto& requests = m_impl->CodesOf(object).requests;
            auto it = requests.find(code);
            if (it == requests.end()) {
                Debug(m_impl->Where(object, L"RequestInfo", code) + L": unknown code\r\n");
                return E_INVALIDARG;
            }
            it->second(c, code, argument);
        }
        outcome = m_impl->Collect(object, c);
    }
    m_impl->Finish(outcome);
    if (!delivering.empty()) {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        for (LPARAM record : delivering)
            m_impl->Release(record);
        m_impl->SweepKept();
    }
    return S_OK;
}

HRESULT SimUnit::Send(ObjectId object, const wchar_t* operation, UINT kind, WPARAM wParam, LPARAM lParam) {
    Impl::Outcome outcome;
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        m_impl->EnsureLoaded();
        auto& sends = m_impl->CodesOf(object).sends;
        auto it = sends.find(kind);
        std::vector<BYTE> record;
        // A kind with a record size takes one of its arguments as a pointer to that many bytes;
        // for other kinds both arguments are plain values.
        bool pointer = it != sends.end() && it->second.recordSize > 0;
        bool inW = pointer && it->second.recordInWParam;
        LPARAM address = inW ? static_cast<LPARAM>(wParam) : lParam;
        if (pointer && address != 0) {
            const BYTE* p = reinterpret_cast<const BYTE*>(address);
            // Copied once up front, so the log and the handler see the same bytes. For kind 4 of
            // the setting server that is 6 * 4 = 24 bytes, and the caller must have that many
            // readable at the address.
            record.assign(p, p + it->second.recordSize);
        }
        // A pointer argument is logged as 1 (present) or 0, with its record's bytes.
        int64_t w = inW ? int64_t(wParam != 0) : static_cast<int64_t>(wParam);
        int64_t l = pointer && !inW ? int64_t(lParam != 0) : int64_t(lParam);
        // Logged ahead of the two refusals below, so unknown kinds and missing records are in the
        // call log too.
        m_impl->Log(object, operation, {kind, w, l}, record);
        if (it == sends.end()) {
            Debug(m_impl->Where(object, operation, kind) + L": unknown kind\r\n");
            return E_INVALIDARG;
        }
        if (pointer && address == 0) {
            Debug(m_impl->Where(object, operation, kind) + L": no record\r\n");
            return E_POINTER;
        }
        UnitContext c(m_impl->state, m_impl->live, m_impl->clock());
        it->second.fn(c, wParam, lParam, record);
        outcome = m_impl->Collect(object, c);
    }
    m_impl->Finish(outcome);
    return S_OK;
}

// Fills the buffer from the answer set for the kind or, without one, from the kind's handler. On
// every FALSE the buffer is left untouched.
BOOL SimUnit::GetSetting(ObjectId object, UINT kind, void* buffer, UINT byteCount) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->EnsureLoaded();
    m_impl->Log(object, L"GetSetting", {kind, buffer != nullptr, byteCount});
    std::vector<BYTE> bytes;
    auto answer = m_impl->getAnswers.find({m_impl->ServerOf(object), kind});
    if (answer != m_impl->getAnswers.end()) {
        if (answer->second.empty()) {
            Debug(m_impl->Where(object, L"GetSetting", kind) + L": refused by the answer set\r\n");
            return FALSE;
        }
        bytes = answer->second;
    } else {
        auto& gets = m_impl->CodesOf(object).gets;
        auto it = gets.find(kind);
        if (it == gets.end()) {
            Debug(m_impl->Where(object, L"GetSetting", kind) + L": unknown kind\r\n");
            return FALSE;
        }
        UnitContext c(m_impl->state, m_impl->live, m_impl->clock());
        bytes = it->second(c);
    }
    // A larger buffer is accepted and only the record's bytes are written. Setting kind 9 gives 4
    // bytes: a buffer of 2 is refused, and one of 8 gets its first 4 filled.
    if (buffer == nullptr || byteCount < bytes.size()) {
        Debug(m_impl->Where(object, L"GetSetting", kind) + L": buffer of " + std::to_wstring(byteCount) +
              L" bytes, record needs " + std::to_wstring(bytes.size()) + L"\r\n");
        return FALSE;
    }
    std::memcpy(buffer, bytes.data(), bytes.size());
    return TRUE;
}

void SimUnit::Note(ObjectId object, const wchar_t* operation, std::vector<int64_t> args) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->Log(object, operation, std::move(args));
}

HRESULT SimUnit::Refuse(ObjectId object, const wchar_t* operation) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->Log(object, operation, {});
    Debug(std::wstring(L"[unit] ") + ServerName(m_impl->ServerOf(object)) + L" " + operation +
          L": operation not supported\r\n");
    return E_NOTIMPL;
}

std::vector<CallRecord> SimUnit::Calls() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->calls;
}

void SimUnit::ClearCalls() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->calls.clear();
}

// Reports that do not fit their code are left out and the rest are set; false tells the caller
// that some were dropped. Of three reports with one refused, two become the answer. If all are
// refused the answer is an empty one, which keeps the code's handler from running.
bool SimUnit::SetAnswer(Server server, UINT code, std::vector<Report> reports) {
    size_t given = reports.size();
    std::erase_if(reports, [](const Report& r) { return !ReportFits(r, false); });
    bool whole = reports.size() == given;
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    std::vector<LPARAM> held;
    for (Report& r : reports) {
        LPARAM record = 0;
        r = m_impl->Lasting(server, r, record);
        if (record != 0)
            held.push_back(record);
    }
    m_impl->SetAnswerLocked({server, code}, std::move(reports), std::move(held));
    // A replaced or pushed-out answer has just let go of its records, which may now be free to go.
    m_impl->SweepKept();
    return whole;
}

bool SimUnit::SetGetSettingAnswer(Server server, UINT kind, std::vector<BYTE> record) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // A page dereferences such a record: made-up bytes would send it to any address.
    if (m_impl->codes[static_cast<int>(server)].addressGets.count(kind) != 0) {
        Debug(std::wstring(L"[unit] ") + ServerName(server) + L" GetSetting " + std::to_wstring(kind) +
              L": its record is an address; no answer set\r\n");
        return false;
    }
    m_impl->getAnswers[{server, kind}] = std::move(record);
    return true;
}

void SimUnit::ClearAnswers() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->ClearAnswersLocked();
}

// Delivers on the calling thread, to registrations of every thread, before it returns. True means
// the report was accepted, even when no page was registered to get it.
bool SimUnit::Inject(Server server, const Report& report) {
    if (!ReportFits(report, false))
        return false;
    std::vector<Impl::Registration> targets;
    Report lasting;
    LPARAM held = 0;
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        targets = m_impl->RegistrationsOfServer(server);
        // Takes a hold that lasts through the delivery, so a sweep started by a callback cannot
        // free the record under the remaining targets.
        lasting = m_impl->Lasting(server, report, held);
    }
    m_impl->Deliver(targets, lasting);
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->Release(held);
    m_impl->SweepKept();
    return true;
}

bool SimUnit::Queue(Server server, const Report& report) {
    if (!ReportFits(report, false))
        return false;
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    LPARAM held = 0;
    Report lasting = m_impl->Lasting(server, report, held);
    // The queue entry takes over the hold; the pump that serves the last waiting thread releases
    // it.
    m_impl->Enqueue(server, std::move(lasting), held);
    return true;
}

// Runs the servers' periodic work, queues what it reports and then delivers the calling thread's
// share of the queue. A report waiting for two threads goes out in two pumps, one on each, and is
// removed by the second.
void SimUnit::Pump() {
    const DWORD thread = GetCurrentThreadId();
    std::vector<std::pair<std::vector<Impl::Registration>, Report>> due;
    std::vector<LPARAM> delivered; // kept records of reports that left the queue, held until delivered
    bool adopted = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        m_impl->EnsureLoaded();
        for (int s = 0; s < kServerCount; ++s) {
            // The timer of every registering thread comes through here, so with two such threads
            // the pump functions run about twice per kPumpMs. They have to go by the time in their
            // context, not by how often they are called.
            for (const PumpFn& pump : m_impl->codes[s].pumps) {
                UnitContext c(m_impl->state, m_impl->live, m_impl->clock());
                pump(c);
                for (Report& r : c.Broadcasts())
                    m_impl->Enqueue(static_cast<Server>(s), std::move(r));
                for (auto& [server, r] : c.Elsewhere())
                    m_impl->Enqueue(server, std::move(r));
            }
        }
        // This thread's share of each waiting report: the registrations made on it.
        for (auto it = m_impl->queue.begin(); it != m_impl->queue.end();) {
            if (it->threads.erase(thread) != 0) {
                std::vector<Impl::Registration> targets;
                // Chosen now and not when the report was queued, so registrations made on this
                // thread in the meantime are included.
                for (const Impl::Registration& r : m_impl->RegistrationsOfServer(it->server))
                    if (r.thread == thread)
                        targets.push_back(r);
                due.emplace_back(std::move(targets), it->report);
            }
            if (it->threads.empty()) {
                // The hold is not released here, because this thread has yet to deliver its share;
                // it moves to the delivered list for that.
                if (it->kept != 0)
                    delivered.push_back(it->kept);
                it = m_impl->queue.erase(it);
            } else {
                it = std::next(it);
            }
        }
        // Adopted under the same lock but swept only after the deliveries below, since the reports
        // in due may carry the addresses of these records.
        adopted = m_impl->AdoptRetired();
    }
    for (const auto& [targets, report] : due)
        m_impl->Deliver(targets, report);
    {
        std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
        for (LPARAM record : delivered)
            m_impl->Release(record);
        if (!delivered.empty() || adopted) // a registration that goes sweeps for itself
            m_impl->SweepKept();
    }
    // A thread whose last registration was withdrawn from another thread stops pumping here.
    UpdatePumpTimer();
}

// Tokens grow from 1 and the map is ordered by them, so handlers run in the order they subscribed.
int SimUnit::SubscribeMenuKeys(MenuKeyHandler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    int token = m_impl->nextToken++;
    m_impl->menuHandlers[token] = std::move(handler);
    return token;
}

void SimUnit::UnsubscribeMenuKeys(int token) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->menuHandlers.erase(token);
}

// Puts a call into the talking state directly and sends no report of its own. lastReportedSeconds
// stays at -1, so no second of the new call counts as reported yet.
void SimUnit::StartCall(const std::wstring& name, const std::wstring& number) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->EnsureLoaded();
    CallState call;
    call.active = true;
    call.name = name;
    call.number = number;
    call.state = kCallTalking;
    call.startMs = m_impl->clock();
    m_impl->live.call = call;
}

// Clears the call without a report; HangUpCall is the way to end it with the pages being told.
void SimUnit::EndCall() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->live.call = CallState{};
}

bool SimUnit::IncomingCall(const std::wstring& name, const std::wstring& number) {
    return m_impl->ChangeAndReport(Server::Bluetooth,
                                   [&](UnitContext& c) { return CallComesIn(c, name, number); });
}

bool SimUnit::AnswerCall() {
    return m_impl->ChangeAndReport(Server::Bluetooth, [](UnitContext& c) { return CallAnswered(c); });
}

bool SimUnit::HangUpCall() {
    return m_impl->ChangeAndReport(Server::Bluetooth, [](UnitContext& c) { return CallEnded(c); });
}

SYSTEMTIME SimUnit::UtcTime() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->EnsureLoaded();
    SYSTEMTIME st = {};
    SystemTimeFromMs(UnitUtcMs(m_impl->state), &st);
    return st;
}

// The offset is in minutes, and one that matches no zone index changes nothing and gives false. A
// zone that is already set counts as success and is not written again.
bool SimUnit::SetZone(int minutesEast) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->EnsureLoaded();
    const int64_t index = ZoneIndexOfOffset(minutesEast);
    if (index < 0)
        return false;
    if (m_impl->state.Int("time.zone") != index)
        m_impl->state.SetInt("time.zone", index);
    return true;
}

bool SimUnit::AddWifiNetwork(const std::wstring& name, int auth, int encryption, int signal,
                             std::string* refusal) {
    std::string why;
    const bool added = m_impl->ChangeAndReport(
        Server::Wifi, [&](UnitContext& c) { return WifiAddNetwork(c, name, auth, encryption, signal, why); });
    // Written on success as well, so a text from an earlier call does not linger in the caller's
    // string.
    if (refusal != nullptr)
        *refusal = why;
    return added;
}

bool SimUnit::RemoveWifiNetwork(const std::wstring& name) {
    return m_impl->ChangeAndReport(Server::Wifi, [&](UnitContext& c) { return WifiRemoveNetwork(c, name); });
}

void SimUnit::SetWifiCard(bool present) {
    m_impl->ChangeAndReport(Server::Wifi, [&](UnitContext& c) {
        WifiSetCard(c, present);
        // ChangeAndReport needs a result from each change; here it carries no meaning and is
        // ignored.
        return true;
    });
}

int64_t SimUnit::IntSetting(const std::string& key) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->EnsureLoaded();
    return m_impl->state.Int(key);
}

// Changes the stored value and broadcasts nothing, so a page sees it only when it next asks.
void SimUnit::SetIntSetting(const std::string& key, int64_t value) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->EnsureLoaded();
    m_impl->state.SetInt(key, value);
}

void SimUnit::SetClock(std::function<uint64_t()> clock) {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    // Times already stored, such as the startMs of a running call, came from the former clock and
    // are not converted.
    m_impl->clock = clock ? std::move(clock) : std::function<uint64_t()>(PlatformMs);
}

size_t SimUnit::KeptRecordCount() const {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    return m_impl->kept.Size();
}

// Registrations, attached objects, menu key handlers, timers and the clock stay. The settings are
// read again by the next EnsureLoaded, which also resets the Wi-Fi networks.
void SimUnit::Restart() {
    std::lock_guard<std::recursive_mutex> lock(m_impl->mutex);
    m_impl->loaded = false;
    m_impl->calls.clear();
    // The queue's holds are released before it is emptied, and both come before
    // ClearAnswersLocked, whose sweep can then free these records too.
    for (const Impl::Pending& p : m_impl->queue)
        m_impl->Release(p.kept);
    m_impl->queue.clear();
    m_impl->ClearAnswersLocked();
    m_impl->live.call = CallState{};
}

} // namespace qmr::unit
