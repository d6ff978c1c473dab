// The simulated unit behind every parser server: state, report delivery, call log, answers and injection.
#pragma once

#include "UnitTypes.h"

#include <parsers/QMRParserEvent.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qmr::unit {

// One per process. The servers call the operations of the first block for each parser object; tests and
// the host use the rest. Every operation may be called from a report callback (reports are delivered
// with no lock held).
class SimUnit {
public:
    static SimUnit& Instance();

    // --- used by the servers -------------------------------------------------------------------------
    using ObjectId = uint64_t;
    ObjectId Attach(Server server);
    // Drops the object's registrations.
    void Detach(ObjectId object);

    // S_OK when registered; S_FALSE when the pair was registered already (it is still delivered once).
    HRESULT RegisterCallBack(ObjectId object, PFN_MCU_EVENT_CALLBACK callback, void* context);
    // S_OK when removed; S_FALSE for a pair that is not registered.
    HRESULT UnregisterCallBack(ObjectId object, PFN_MCU_EVENT_CALLBACK callback, void* context);

    // The unit's part of each parser operation; a code no table knows writes a debug line and gives
    // E_INVALIDARG. Answers reach the calling object's callbacks before these return.
    HRESULT Key(ObjectId object, KeyAction action, UINT key);
    HRESULT RequestInfo(ObjectId object, UINT code, LPARAM argument);
    // SendSetting, SendCommand, SetAudioValue (item as kind, value as lParam).
    HRESULT Send(ObjectId object, const wchar_t* operation, UINT kind, WPARAM wParam, LPARAM lParam);
    // Writes the record of kind into buffer when it fits in byteCount; FALSE (nothing written) otherwise.
    BOOL GetSetting(ObjectId object, UINT kind, void* buffer, UINT byteCount);
    // Logs an operation whose work the server does itself (the logo loader's file reading).
    void Note(ObjectId object, const wchar_t* operation, std::vector<int64_t> args);
    // Logs an operation the unit has no behaviour for and refuses it (E_NOTIMPL).
    HRESULT Refuse(ObjectId object, const wchar_t* operation);

    // --- tests and the host --------------------------------------------------------------------------
    // The calls in order (the latest 10000 to 20000 in a long run).
    std::vector<CallRecord> Calls() const;
    void ClearCalls();

    // Replaces what RequestInfo(code) on the server answers; an empty list answers nothing.
    // A record shorter than its message's record is left out with a debug line, and the result is false.
    // Answers are kept for the latest 1024 codes set (a long run sets ever new ones).
    bool SetAnswer(Server server, UINT code, std::vector<Report> reports);
    // Replaces the record GetSetting(kind) on the server hands back, byte for byte (the GetSetting kinds
    // are numbered apart from the RequestInfo codes); an empty record makes the kind refused (FALSE).
    // Refused (false, with a debug line) for kinds whose record is an address into the unit.
    bool SetGetSettingAnswer(Server server, UINT kind, std::vector<BYTE> record);
    // Forgets both kinds of answers.
    void ClearAnswers();

    // Delivers a report at once, on the calling thread, to every object of the server. A record shorter
    // than the message's known record size is refused with a debug line (false). A record that pages keep
    // by pointer (the Wi-Fi networks) is handed over as a copy the unit keeps while a page may hold it:
    // until every registration of the server made before it was last delivered is gone, and no answer or
    // queued report holds it (the same for Queue and SetAnswer, and for networks that go).
    bool Inject(Server server, const Report& report);
    // Queues a report for the server's registrations; each is called when the thread that registered it
    // pumps (reports of the unit's own, such as a call's seconds, go this way).
    bool Queue(Server server, const Report& report);
    // Adds the unit's own reports that are due (a call's seconds, Wi-Fi results) and delivers what waits
    // for the calling thread's registrations. Every thread with registrations runs it from its message
    // loop through a window-less timer (every 100 ms), so such reports reach pages on the host's window
    // thread; tests may also call it directly.
    void Pump();

    // Menu keys (common parser KeyUp of a main-menu key code), with the sub-page they open. The handler
    // runs inside KeyUp; the host switches on its next loop turn. Returns a token for Unsubscribe.
    using MenuKeyHandler = std::function<void(UINT key, UINT subPage)>;
    int SubscribeMenuKeys(MenuKeyHandler handler);
    void UnsubscribeMenuKeys(int token);

    // A bluetooth call: its texts are answered by the bluetooth parser, its seconds reported by Pump.
    // StartCall and EndCall change the call quietly; the three below report the change at once on the
    // calling thread to every bluetooth parser object (state, number, name; the call time).
    void StartCall(const std::wstring& name, const std::wstring& number);
    void EndCall();
    // A call comes in (false while there is a call already); the name or number may be empty.
    bool IncomingCall(const std::wstring& name, const std::wstring& number);
    // The incoming call is answered and its seconds start (false when none is ringing).
    bool AnswerCall();
    // The call ends, ringing or running (false when there is none).
    bool HangUpCall();

    // The unit's clock in UTC: the platform's UTC time moved by the date and time page's settings (kept in
    // unit.ini). The host's processor reckons every zone's local time from it.
    SYSTEMTIME UtcTime();
    // The shell tells the unit its zone (minutes east of UTC), as the date and time page does with the
    // zone's index; false (the unit's zone kept) for an offset the page's zones do not have.
    bool SetZone(int minutesEast);

    // Wi-Fi: a network appears (false when the unit sees 10 already, or one of that name, or the name is
    // empty or longer than 259 characters; refusal, when given, says which), one disappears (false when
    // none has that name; its record stays readable while a page may hold it), the card goes out or back
    // in (the state is kept in unit.ini). Reported at once on the calling thread to every Wi-Fi parser
    // object, as the unit's own reports are.
    bool AddWifiNetwork(const std::wstring& name, int auth, int encryption, int signal,
                        std::string* refusal = nullptr);
    bool RemoveWifiNetwork(const std::wstring& name);
    void SetWifiCard(bool present);

    // Settings by key ("audio.item5"); setting one writes unit.ini as a page's change would.
    int64_t IntSetting(const std::string& key);
    void SetIntSetting(const std::string& key, int64_t value);

    // Milliseconds of the unit's clock (the platform clock by default, virtual in tests; or a test's own).
    void SetClock(std::function<uint64_t()> clock);

    // Forgets everything held in memory and reads unit.ini again, as a new process would.
    void Restart();
    // How many Wi-Fi records the unit keeps beyond the networks it lists (see Inject).
    size_t KeptRecordCount() const;

    SimUnit(const SimUnit&) = delete;
    SimUnit& operator=(const SimUnit&) = delete;

private:
    void UpdatePumpTimer();
    SimUnit();
    ~SimUnit();
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace qmr::unit
