// What the media source parsers answer: the station, play state and number records of the tip strip.
#include "CodeTable.h"

#include <parsers/QMRMediaParsers.h>

#include <cstddef>

namespace qmr::unit {
namespace {

// Answers the media parsers' requests with small records built from the "media." state values at
// the time of each request, so a changed value shows in the next answer. AnswerRecord ties a
// message and a code to a function that builds the record, and the small helpers fill the layouts
// that several sources share. Satellite radio registers its handler directly because one request
// there yields two reports. Nothing here writes state or broadcasts.
int32_t Word(UnitContext& c, const char* key) {
    return static_cast<int32_t>(c.State().Int(key));
}

stMediaPlayState PlayState(UnitContext& c, const char* state, const char* speed) {
    stMediaPlayState r{};
    r.nState = Word(c, state);
    r.nSpeed = Word(c, speed);
    return r;
}

stMediaNumber Number(UnitContext& c, const char* number, const char* count) {
    stMediaNumber r{};
    r.nNumber = Word(c, number);
    r.nCount = Word(c, count);
    return r;
}

// The type that make returns sets the record's size, since RecordOf copies its raw bytes; it must
// therefore be plain data. The requested code comes back as the report's wParam.
template <class Make> void AnswerRecord(ServerCodes& codes, UINT message, UINT code, Make make) {
    codes.requests[code] = [message, make](UnitContext& c, UINT w, LPARAM) {
        c.Answer(Report::RecordOf(message, w, make(c)));
    };
}

} // namespace

void AddRadioCodes(ServerCodes& codes) {
    AnswerRecord(codes, WM_RADIO_INFO, WPARAM_RADIO_STATION, [](UnitContext& c) {
        stRadioStation r{};
        r.chBand = static_cast<signed char>(Word(c, "media.radio_band"));
        r.nPreset = Word(c, "media.radio_preset");
        r.nChannel = Word(c, "media.radio_channel");
        // The state value is an integer, so the frequency is kept in hundredths: 8750 is sent as
        // 87.5.
        r.fFrequency = static_cast<float>(Word(c, "media.radio_freq_x100")) / 100.0f;
        return r;
    });
}

void AddDvdCodes(ServerCodes& codes) {
    AnswerRecord(codes, WM_DVD_INFO, WPARAM_DVD_PLAYSTATE,
                 [](UnitContext& c) { return PlayState(c, "media.dvd_state", "media.dvd_speed"); });
    AnswerRecord(codes, WM_DVD_INFO, WPARAM_DVD_NUMBER,
                 [](UnitContext& c) { return Number(c, "media.dvd_number", "media.dvd_count"); });
}

// Same record layouts as the DVD source, but with state keys of its own, so the two can differ.
void AddDvdVirtCodes(ServerCodes& codes) {
    AnswerRecord(codes, WM_DVDVIRT_INFO, WPARAM_DVDVIRT_PLAYSTATE,
                 [](UnitContext& c) { return PlayState(c, "media.dvdvirt_state", "media.dvdvirt_speed"); });
    AnswerRecord(codes, WM_DVDVIRT_INFO, WPARAM_DVDVIRT_NUMBER,
                 [](UnitContext& c) { return Number(c, "media.dvdvirt_number", "media.dvdvirt_count"); });
}

void AddSatRadioCodes(ServerCodes& codes) {
    // Everything at once: the state value, then the station record.
    codes.requests[SATRADIO_REQUEST_ALL] = [](UnitContext& c, UINT, LPARAM) {
        c.Answer(Report::Value(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATE, Word(c, "media.satradio_state")));
        stSatRadioStation r{};
        r.chBand = static_cast<signed char>(Word(c, "media.satradio_band"));
        r.nNumber = Word(c, "media.satradio_number");
        // The record's text pointer stays null here and is filled in at delivery from the text the
        // report owns. A pointer taken now from the temporary string would dangle after this
        // statement.
        c.Answer(Report::RecordWithText(WM_SATRADIO_INFO, WPARAM_SATRADIO_STATION, r,
                                        offsetof(stSatRadioStation, pszText),
                                        c.State().Text("media.satradio_text")));
    };
}

void AddIpodCodes(ServerCodes& codes) {
    AnswerRecord(codes, WM_IPOD_INFO, WPARAM_IPOD_PLAYSTATE, [](UnitContext& c) {
        stIpodPlayState r{};
        r.byState = static_cast<BYTE>(Word(c, "media.ipod_state"));
        return r;
    });
    AnswerRecord(codes, WM_IPOD_INFO, WPARAM_IPOD_NUMBER,
                 [](UnitContext& c) { return Number(c, "media.ipod_number", "media.ipod_count"); });
}

void AddCdcCodes(ServerCodes& codes) {
    AnswerRecord(codes, WM_CDC_INFO, WPARAM_CDC_PLAYSTATE,
                 [](UnitContext& c) { return PlayState(c, "media.cdc_state", "media.cdc_speed"); });
    // Both codes get the same track record, and each answer carries the code that was asked for.
    for (UINT code : {WPARAM_CDC_TRACK, WPARAM_CDC_TRACK2})
        AnswerRecord(codes, WM_CDC_INFO, code, [](UnitContext& c) {
            stCdcTrack r{};
            r.nTrack = Word(c, "media.cdc_track");
            r.nCount = Word(c, "media.cdc_count");
            r.nDisc = Word(c, "media.cdc_disc");
            return r;
        });
}

} // namespace qmr::unit
