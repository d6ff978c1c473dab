// The printf engine behind the wide and 8-bit formatting functions, with the target run-time's rules.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace qmr::text {

// Which caller's rules apply: the wide and 8-bit run-time functions differ in what plain %s and %c read;
// the window-library form refuses floating point.
enum class FormatFlavor { WideCrt, NarrowCrt, WideUser };

// Receives output units (wide characters, or UTF-8 bytes for the 8-bit functions). Keeps writing into
// the buffer while there is room and counts every unit the whole result needs.
class FormatSink {
public:
    FormatSink(void* buffer, std::size_t capacity, bool wide)
        : m_buffer(buffer), m_capacity(capacity), m_wide(wide) {}

    void PutChar(wchar_t c);
    // One byte as it is, into 8-bit output only.
    void PutByte(unsigned char byte) { PutUnit(byte); }
    std::size_t Length() const { return m_length; }
    std::size_t Capacity() const { return m_capacity; }
    bool Wide() const { return m_wide; }
    // Stores a terminator at unit index (which must be below the capacity).
    void TerminateAt(std::size_t index);

private:
    void PutUnit(unsigned value);

    void* m_buffer;
    std::size_t m_capacity;
    bool m_wide;
    std::size_t m_length = 0;
};

// Formats into the sink; false when the format is invalid (an unknown or refused conversion such as %n).
bool FormatInto(FormatSink& sink, const wchar_t* format, va_list* args, FormatFlavor flavor);
bool FormatInto(FormatSink& sink, const char* format, va_list* args, FormatFlavor flavor);

} // namespace qmr::text
