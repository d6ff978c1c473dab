// The unit's settings when unit.ini does not give them: every feature on, levels in the middle.
#include "UnitState.h"

namespace qmr::unit {

const std::map<std::string, std::string>& UnitDefaults() {
    static const std::map<std::string, std::string> defaults = [] {
        std::map<std::string, std::string> d = {
            // Common parser.
            {"comm.funcflags", "FF FF FF FF FF FF FF FF"}, // feature bits, bytes 0 to 7
            {"comm.funcflags_valid", "1"},
            {"comm.status", "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
            {"comm.source", "1"},
            {"comm.uuid", "QMR-0000-0000-0001"},
            {"comm.uuidex", "QMR-2026-000481"},
            {"comm.uuid_mode", "0"},
            {"comm.skin_color", "0"},
            {"comm.tipstart", "0"},
            {"comm.language", "0"},
            // Shortcut bar: count 7, then the keys of its slots (30 places).
            {"comm.shortcut_keys",
             "07 0F 03 05 04 06 0B 0E 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "
             "00 00 00 00"},
            {"comm.keyboard_text", ""},
            {"comm.3g_state", "1"}, // the 3G page's status line: 1 ready, 0 not
            // Version texts of the navigation page.
            {"comm.mcu_version", "MCU 2.4.1"},
            {"comm.serial_no", "QMR2026123000042"},
            {"comm.tcon_version", "TCON 1.3"},
            {"comm.media_version", "MEDIA 5.0.2"},
            // Audio parser: capabilities, then one value per item.
            {"audio.max_level", "14"}, // items 0-2
            {"audio.max_item3", "14"},
            {"audio.max_tone", "14"},   // items 6-11
            {"audio.max_volume", "40"}, // items 14-16
            {"audio.seat_grid", "4"},
            {"audio.seat_mode", "0"},
            {"audio.second_tab", "1"},
            {"audio.ex_toggle", "1"},
            {"audio.ex_toggle_on", "0"},
            // Setting parser: date and time options, the unit's clock and zone.
            {"time.hour24", "1"},
            {"time.option2", "0"},
            {"time.option3", "0"},
            {"time.option4", "0"},
            {"time.four_options", "1"},
            {"time.clock_offset_ms", "0"}, // the unit's clock against the platform's UTC time
            {"time.zone", "26"},           // (GMT+08:00), the processor's zone on a new unit
            // Setting parser: FXP keys.
            {"fxp.check", "0"},
            {"fxp.mode", "0"},
            {"fxp.state", "0"},
            // Setting parser: video picture levels and mode.
            {"video.level1", "50"},
            {"video.level2", "50"},
            {"video.level3", "50"},
            {"video.mode", "1"},
            // Setting parser: button illumination levels and colour cell.
            {"light.level1", "50"},
            {"light.level2", "50"},
            {"light.level3", "50"},
            {"light.column", "0"},
            {"light.row", "0"},
            // Media source parsers.
            {"media.radio_band", "0"},
            {"media.radio_preset", "1"},
            {"media.radio_channel", "0"},
            {"media.radio_freq_x100", "8750"},
            {"media.dvd_state", "1"},
            {"media.dvd_speed", "0"},
            {"media.dvd_number", "1"},
            {"media.dvd_count", "12"},
            {"media.dvdvirt_state", "1"},
            {"media.dvdvirt_speed", "-1"},
            {"media.dvdvirt_number", "1"},
            {"media.dvdvirt_count", "10"},
            {"media.ipod_state", "1"},
            {"media.ipod_number", "1"},
            {"media.ipod_count", "20"},
            {"media.cdc_state", "1"},
            {"media.cdc_speed", "0"},
            {"media.cdc_track", "1"},
            {"media.cdc_count", "10"},
            {"media.cdc_disc", "1"},
            {"media.satradio_state", "1"},
            {"media.satradio_band", "0"},
            {"media.satradio_number", "1"},
            {"media.satradio_text", "SAT"},
            // Wi-Fi parser: the card and up to three networks the unit sees.
            {"wifi.card", "1"},
            {"wifi.count", "3"},
            {"wifi.0.name", "HomeNet"},
            {"wifi.0.auth", "7"},
            {"wifi.0.encryption", "6"},
            {"wifi.0.signal", "-60"},
            {"wifi.1.name", "CafeFree"},
            {"wifi.1.auth", "0"},
            {"wifi.1.encryption", "1"},
            {"wifi.1.signal", "-75"},
            {"wifi.2.name", "Office"},
            {"wifi.2.auth", "4"},
            {"wifi.2.encryption", "4"},
            {"wifi.2.signal", "-85"},
            // Start-up logo loader.
            {"logo.internal_count", "18"},
            {"logo.applied_size", "0"},
            {"logo.chosen", "0"},
            {"logo.disabled_count", "0"},
            {"logo.disabled", ""},
            // Bluetooth parser.
            {"bt.version", "BT 2.1"},
            {"bt.flags", "0"},
            {"bt.ormatip", "0"},
            {"bt.siri_state", "0"},
        };
        // Factory items: "factory.<n>.name", ".colour" (0xRRGGBB) and ".value" for every position.
        d["factory.count"] = "20";
        for (int n = 0; n < 32; ++n) {
            std::string item = "factory." + std::to_string(n) + ".";
            d[item + "name"] = "Item " + std::to_string(n + 1);
            d[item + "colour"] = "0xFFFFFF";
            d[item + "value"] = "0";
        }
        for (int k = 0; k < 10; ++k)
            d["fxp.mark" + std::to_string(k)] = "0";
        // System options: switch states and the item mask (word 10 and the hue slider, 15 and 16, off).
        for (int n = 0; n < 17; ++n) {
            d["system.state" + std::to_string(n)] = "0";
            d["system.mask" + std::to_string(n)] = (n == 10 || n >= 15) ? "0" : "1";
        }
        for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 17})
            d["audio.present" + std::to_string(n)] = "1";
        for (int n = 0; n < 18; ++n)
            d["audio.item" + std::to_string(n)] = "7";
        d["audio.item4"] = "0";
        d["audio.item5"] = "0";
        d["audio.item12"] = "0";
        d["audio.item13"] = "0";
        d["audio.item14"] = "15";
        d["audio.item15"] = "10";
        d["audio.item16"] = "10";
        d["audio.item17"] = "0";
        return d;
    }();
    return defaults;
}

} // namespace qmr::unit
