// The printf engine: flags, width, precision, size prefixes and conversions as the target run-time reads
// them.
#include "FormatEngine.h"
#include "Utf8Codec.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace qmr::text {

// Turns a printf format and its arguments into wide or 8-bit units in a FormatSink. The sink keeps
// counting past its capacity without storing, so the same code can measure and write. FormatInto()
// leads to Run(), which copies literal text, reads each specification into a Spec and calls the
// formatter for its conversion. Arguments are taken in the order width, precision, value. Run()
// returns false at the first specification it does not accept, and whatever was put out before
// that stays in the sink.
void FormatSink::PutUnit(unsigned value) {
    if (m_length < m_capacity) {
        if (m_wide)
            static_cast<wchar_t*>(m_buffer)[m_length] = static_cast<wchar_t>(value);
        else
            static_cast<unsigned char*>(m_buffer)[m_length] = static_cast<unsigned char>(value);
    }
    ++m_length;
}

void FormatSink::PutChar(wchar_t c) {
    if (m_wide) {
        // A wide sink takes the character as one unit; an 8-bit sink takes one unit for each UTF-8
        // byte.
        PutUnit(static_cast<unsigned>(c));
        return;
    }
    unsigned char bytes[4];
    std::size_t n = EncodeUtf8(static_cast<char32_t>(static_cast<uint32_t>(c)), bytes);
    for (std::size_t i = 0; i < n; ++i)
        PutUnit(bytes[i]);
}

void FormatSink::TerminateAt(std::size_t index) {
    // An index outside the buffer is ignored, so a sink of capacity 0 is not written to.
    if (index >= m_capacity)
        return;
    if (m_wide)
        static_cast<wchar_t*>(m_buffer)[index] = L'\0';
    else
        static_cast<char*>(m_buffer)[index] = '\0';
}

namespace {

enum class Size { None, Char, Short, Long, Int32, Int64, Wide, LongDouble };

// One parsed specification. The defaults stand for a bare conversion such as %d: no flags, no
// minimum width and no precision.
struct Spec {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alt = false;
    bool zero = false;
    int width = 0;
    int precision = -1; // -1: none given
    Size size = Size::None;
};

// Units one character takes in the sink.
std::size_t UnitsOf(const FormatSink& sink, char32_t c) {
    // Width and precision are therefore counted in characters for wide output and in bytes for
    // 8-bit output.
    return sink.Wide() ? 1 : Utf8Length(c);
}

void Pad(FormatSink& sink, std::size_t bodyUnits, const Spec& spec, wchar_t fill) {
    // Width is a minimum: a body of 3 units in width 5 gets 2 fill characters, and a longer body
    // gets none. Run() never stores a negative width, so the cast keeps the value.
    for (std::size_t i = bodyUnits; i < static_cast<std::size_t>(spec.width); ++i)
        sink.PutChar(fill);
}

// Walks a wide string up to the precision in output units; emit=false only counts.
std::size_t WalkWide(FormatSink& sink, const wchar_t* s, int precision, bool emit) {
    std::size_t units = 0;
    // The precision is tested before each read: an unterminated text is read no further than it allows.
    for (; (precision < 0 || units < static_cast<std::size_t>(precision)) && *s != L'\0'; ++s) {
        std::size_t n = UnitsOf(sink, static_cast<char32_t>(static_cast<uint32_t>(*s)));
        // A character that does not fit whole is left out. With precision 4 in 8-bit output, "aéé"
        // takes 1 + 2 units, and the second "é" would make 5, so 3 units are used.
        if (precision >= 0 && units + n > static_cast<std::size_t>(precision))
            break;
        if (emit)
            sink.PutChar(*s);
        units += n;
    }
    return units;
}

// Walks an 8-bit (UTF-8) string: copied as bytes into 8-bit output, decoded into wide output.
std::size_t WalkNarrow(FormatSink& sink, const char* s, int precision, bool emit) {
    std::size_t units = 0;
    auto p = reinterpret_cast<const unsigned char*>(s);
    // Has to be asked before *p is read, so that a text of exactly precision units needs no
    // terminator.
    auto room = [&] { return precision < 0 || units < static_cast<std::size_t>(precision); };
    if (!sink.Wide()) {
        // Bytes pass through undecoded here, each counting as one unit.
        for (; room() && *p != 0; ++p, ++units)
            if (emit)
                sink.PutByte(*p);
        return units;
    }
    while (room() && *p != 0) {
        Decoded d = DecodeUtf8(p, SIZE_MAX);
        if (emit)
            sink.PutChar(static_cast<wchar_t>(d.value));
        p += d.bytes;
        // In wide output the precision counts decoded characters, however many bytes each one
        // took.
        ++units;
    }
    return units;
}

// Output of a string conversion; wideText says which kind of pointer the argument is.
void FormatString(FormatSink& sink, const Spec& spec, const void* arg, bool wideText) {
    const wchar_t* wideArg = static_cast<const wchar_t*>(arg);
    const char* narrowArg = static_cast<const char*>(arg);
    // A null argument prints as "(null)" whatever kind of text was asked for, and the precision
    // still applies: %.3s gives "(nu".
    if (arg == nullptr) {
        wideText = true;
        wideArg = L"(null)";
    }
    // The first walk only counts, because padding on the left has to go out before the text; the
    // second walk below emits it. Both use the same precision and so agree on the length.
    std::size_t units = wideText ? WalkWide(sink, wideArg, spec.precision, false)
                                 : WalkNarrow(sink, narrowArg, spec.precision, false);
    // The zero flag works on text too, when it is right-aligned: %05s with "abc" gives "00abc".
    wchar_t fill = spec.zero && !spec.left ? L'0' : L' ';
    if (!spec.left)
        Pad(sink, units, spec, fill);
    if (wideText)
        WalkWide(sink, wideArg, spec.precision, true);
    else
        WalkNarrow(sink, narrowArg, spec.precision, true);
    if (spec.left)
        Pad(sink, units, spec, L' ');
}

// An 8-bit character goes into 8-bit output as it is; into wide output only ASCII stands alone in UTF-8.
void FormatCharacter(FormatSink& sink, const Spec& spec, int arg, bool wideChar) {
    wchar_t c;
    bool rawByte = false;
    if (wideChar) {
        c = static_cast<wchar_t>(arg);
    } else {
        // The argument arrives as an int, and only its low byte is the character.
        auto byte = static_cast<unsigned char>(arg);
        rawByte = !sink.Wide();
        // A byte from 0x80 up is only part of a UTF-8 sequence and has no meaning alone, so wide
        // output shows the replacement character.
        c = (sink.Wide() && byte >= 0x80) ? static_cast<wchar_t>(kReplacement) : static_cast<wchar_t>(byte);
    }
    std::size_t units = rawByte ? 1 : UnitsOf(sink, static_cast<char32_t>(static_cast<uint32_t>(c)));
    wchar_t fill = spec.zero && !spec.left ? L'0' : L' ';
    if (!spec.left)
        Pad(sink, units, spec, fill);
    if (rawByte)
        sink.PutByte(static_cast<unsigned char>(c));
    else
        sink.PutChar(c);
    if (spec.left)
        Pad(sink, units, spec, L' ');
}

void FormatInteger(FormatSink& sink, const Spec& spec, uint64_t magnitude, bool negative, bool isSigned,
                   int base, bool upper, bool pointer) {
    // Digits are stored lowest first and put out backwards. A 64-bit value needs at most 22 of
    // them, in base 8.
    char digits[72];
    std::size_t n = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    for (uint64_t v = magnitude; v != 0; v /= static_cast<uint64_t>(base))
        digits[n++] = set[v % static_cast<uint64_t>(base)];
    int precision = spec.precision;
    // Pointers are padded to their full size by default, 16 digits where a pointer has 8 bytes.
    if (pointer && precision < 0)
        precision = static_cast<int>(2 * sizeof(void*));
    if (precision < 0 && n == 0)
        digits[n++] = '0'; // value 0 with no precision is "0"; precision 0 gives no digits
    // The comparison is made in int, because a precision of -1 would become a huge unsigned
    // number. For %.5d and 42, n is 2 and zeros is 3, giving "00042".
    std::size_t zeros = precision > static_cast<int>(n) ? static_cast<std::size_t>(precision) - n : 0;

    char prefix[3] = {};
    std::size_t prefixLen = 0;
    // The sign flags matter only for signed conversions, and a plus flag wins over a space.
    if (isSigned) {
        if (negative)
            prefix[prefixLen++] = '-';
        else if (spec.plus)
            prefix[prefixLen++] = '+';
        else if (spec.space)
            prefix[prefixLen++] = ' ';
    }
    // Zero gets no prefix: %#x prints 255 as "0xff" but 0 as "0".
    if (spec.alt && base == 16 && magnitude != 0) {
        prefix[prefixLen++] = '0';
        prefix[prefixLen++] = upper ? 'X' : 'x';
    }
    // Octal needs one leading zero unless there already is one: %#o prints 8 as "010" and 0 as
    // "0". With %#.0o the value 0 has no digits, and this supplies its single "0".
    if (spec.alt && base == 8 && zeros == 0 && (n == 0 || digits[n - 1] != '0'))
        zeros = 1;

    std::size_t body = prefixLen + zeros + n;
    // A left flag or an explicit precision turns zero padding off. Spaces go before the sign but
    // zeros after it: %05d of -42 has a body of 3, so "-" is followed by 2 zeros and the digits,
    // "-0042".
    bool zeroPad = spec.zero && !spec.left && spec.precision < 0;
    if (!spec.left && !zeroPad)
        Pad(sink, body, spec, L' ');
    for (std::size_t i = 0; i < prefixLen; ++i)
        sink.PutChar(static_cast<wchar_t>(prefix[i]));
    if (zeroPad)
        Pad(sink, body, spec, L'0');
    for (std::size_t i = 0; i < zeros; ++i)
        sink.PutChar(L'0');
    while (n > 0)
        sink.PutChar(static_cast<wchar_t>(digits[--n]));
    if (spec.left)
        Pad(sink, body, spec, L' ');
}

// Floating point: the number's text comes from the C library's snprintf (the same digits as the target).
void FormatFloat(FormatSink& sink, const Spec& spec, double value, char conversion) {
    // Rebuilds the specification for snprintf. The longest form has five flags and takes 11
    // characters with its terminator, so 16 are enough.
    char format[16];
    std::size_t k = 0;
    format[k++] = '%';
    if (spec.left)
        format[k++] = '-';
    if (spec.plus)
        format[k++] = '+';
    if (spec.space)
        format[k++] = ' ';
    if (spec.alt)
        format[k++] = '#';
    if (spec.zero)
        format[k++] = '0';
    // Width and precision travel as arguments. A negative precision passed this way counts as not
    // given, so snprintf applies its own default.
    format[k++] = '*';
    format[k++] = '.';
    format[k++] = '*';
    format[k++] = conversion;
    format[k] = '\0';
    int precision = spec.precision;
    if (precision < 0 && (conversion == 'a' || conversion == 'A'))
        precision = 13; // the target prints every hexadecimal digit of a double
    char small[128];
    int needed = std::snprintf(small, sizeof small, format, spec.width, precision, value);
    if (needed < 0)
        return;
    // snprintf returns the full length even when it had to cut the text. Long results, such as %f
    // of 1e300 with over 300 characters, are formatted again in a string of the right size.
    if (static_cast<std::size_t>(needed) < sizeof small) {
        for (int i = 0; i < needed; ++i)
            sink.PutChar(static_cast<wchar_t>(static_cast<unsigned char>(small[i])));
        return;
    }
    std::string big(static_cast<std::size_t>(needed) + 1, '\0');
    std::snprintf(big.data(), big.size(), format, spec.width, precision, value);
    for (int i = 0; i < needed; ++i)
        sink.PutChar(static_cast<wchar_t>(static_cast<unsigned char>(big[static_cast<std::size_t>(i)])));
}

template <class CharT> unsigned At(const CharT* p) {
    if constexpr (sizeof(CharT) == 1)
        return static_cast<unsigned char>(*p);
    else
        return static_cast<unsigned>(*p);
}

// Literal text: wide formats hold characters; 8-bit formats hold UTF-8 that is copied byte for byte into
// 8-bit output and decoded into wide output.
const wchar_t* PutLiteral(FormatSink& sink, const wchar_t* p) {
    sink.PutChar(*p);
    return p + 1;
}

const char* PutLiteral(FormatSink& sink, const char* p) {
    auto u = reinterpret_cast<const unsigned char*>(p);
    if (!sink.Wide()) {
        sink.PutByte(u[0]);
        return p + 1;
    }
    Decoded d = DecodeUtf8(u, SIZE_MAX);
    sink.PutChar(static_cast<wchar_t>(d.value));
    // Moves past the whole sequence, so its remaining bytes are not taken for further characters.
    return p + d.bytes;
}

template <class CharT> bool Run(FormatSink& sink, const CharT* p, va_list* args, FormatFlavor flavor) {
    // Decides what plain %s and %c mean. It depends on the flavor, not on the type of the format
    // string.
    const bool wideRules = flavor != FormatFlavor::NarrowCrt;
    while (At(p) != 0) {
        if (At(p) != '%') {
            p = PutLiteral(sink, p);
            continue;
        }
        ++p;
        Spec spec;
        // Flags may come in any order and repeat. A 0 at this place is a flag, so %08d reads as
        // zero flag and width 8.
        for (;; ++p) {
            unsigned f = At(p);
            if (f == '-')
                spec.left = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.space = true;
            else if (f == '#')
                spec.alt = true;
            else if (f == '0')
                spec.zero = true;
            else
                break;
        }
        if (At(p) == '*') {
            int w = va_arg(*args, int);
            if (w < 0) {
                spec.left = true;
                // A negative width argument means left alignment with its absolute value. INT_MIN
                // has no positive counterpart in int, so INT_MAX takes its place.
                w = w == INT_MIN ? INT_MAX : -w;
            }
            spec.width = w;
            ++p;
        } else {
            // The wider type lets the test see a value above INT_MAX before it is narrowed; w is
            // within int before each step, so multiplying by 10 cannot overflow.
            long long w = 0;
            for (; At(p) >= '0' && At(p) <= '9'; ++p)
                if ((w = w * 10 + (At(p) - '0')) > INT_MAX)
                    return false;
            spec.width = static_cast<int>(w);
        }
        if (At(p) == '.') {
            ++p;
            if (At(p) == '*') {
                int prec = va_arg(*args, int);
                // A negative precision argument counts as none given, which is not the same as 0.
                spec.precision = prec < 0 ? -1 : prec;
                ++p;
            } else {
                // A point without digits leaves this at 0, so %.d means precision 0.
                long long prec = 0;
                for (; At(p) >= '0' && At(p) <= '9'; ++p)
                    if ((prec = prec * 10 + (At(p) - '0')) > INT_MAX)
                        return false;
                spec.precision = static_cast<int>(prec);
            }
        }
        // Size prefixes. 'l' is 32 bits as on the target; 'L' means double there.
        unsigned s = At(p);
        if (s == 'h') {
            ++p;
            spec.size = Size::Short;
            if (At(p) == 'h') {
                ++p;
                spec.size = Size::Char;
            }
        } else if (s == 'l') {
            ++p;
            spec.size = Size::Long;
            if (At(p) == 'l') {
                ++p;
                spec.size = Size::Int64;
            }
        } else if (s == 'w') {
            ++p;
            spec.size = Size::Wide;
        } else if (s == 'L') {
            ++p;
            spec.size = Size::LongDouble;
        } else if (s == 'z' || s == 'j' || s == 't') {
            ++p;
            spec.size = Size::Int64;
        } else if (s == 'N') {
            ++p; // near pointers mean nothing here
        } else if (s == 'I') {
            // p + 2 is read only when p + 1 matched, so the look-ahead never passes the
            // terminator.
            if (At(p + 1) == '6' && At(p + 2) == '4') {
                p += 3;
                spec.size = Size::Int64;
            } else if (At(p + 1) == '3' && At(p + 2) == '2') {
                p += 3;
                spec.size = Size::Int32;
            } else {
                ++p;
                spec.size = Size::Int64; // pointer-sized
            }
        }
        unsigned conversion = At(p);
        // The format ended inside a specification, as in "100%", and is rejected.
        if (conversion == 0)
            return false;
        ++p;
        switch (conversion) {
        case '%':
            sink.PutChar(L'%');
            break;
        case 'c':
        case 'C': {
            // Plain %c reads the caller's own character kind, %C the other one; h and l/w choose explicitly.
            bool wideChar;
            if (spec.size == Size::Short)
                wideChar = false;
            else if (spec.size == Size::Long || spec.size == Size::Wide)
                wideChar = true;
            else if (spec.size == Size::None)
                wideChar = (conversion == 'c') == wideRules;
            else
                return false;
            FormatCharacter(sink, spec, va_arg(*args, int), wideChar);
            break;
        }
        case 's':
        case 'S': {
            bool wideText;
            if (spec.size == Size::Short)
                wideText = false;
            else if (spec.size == Size::Long || spec.size == Size::Wide)
                wideText = true;
            else if (spec.size == Size::None)
                wideText = (conversion == 's') == wideRules;
            else
                return false;
            FormatString(sink, spec, va_arg(*args, const void*), wideText);
            break;
        }
        case 'd':
        case 'i':
        case 'o':
        case 'u':
        case 'x':
        case 'X': {
            bool isSigned = conversion == 'd' || conversion == 'i';
            uint64_t bits;
            switch (spec.size) {
            case Size::None:
            case Size::Long:
            case Size::Int32:
                // Signed values are widened with their sign, so the test for a negative number
                // works on 64 bits for each size.
                bits = isSigned ? static_cast<uint64_t>(static_cast<int64_t>(va_arg(*args, int)))
                                : static_cast<uint64_t>(va_arg(*args, unsigned));
                break;
            case Size::Short:
                // Short arguments arrive as int, and the cast drops the upper bits: %hd of 65537
                // prints 1.
                bits =
                    isSigned
                        ? static_cast<uint64_t>(static_cast<int64_t>(static_cast<short>(va_arg(*args, int))))
                        : static_cast<unsigned short>(va_arg(*args, unsigned));
                break;
            case Size::Char:
                bits = isSigned ? static_cast<uint64_t>(
                                      static_cast<int64_t>(static_cast<signed char>(va_arg(*args, int))))
                                : static_cast<unsigned char>(va_arg(*args, unsigned));
                break;
            case Size::Int64:
                bits = va_arg(*args, uint64_t);
                break;
            default:
                return false;
            }
            bool negative = isSigned && static_cast<int64_t>(bits) < 0;
            // Negates in unsigned arithmetic, where even the smallest 64-bit value, which has no
            // positive signed counterpart, gives the right magnitude of 2 to the power 63.
            uint64_t magnitude = negative ? ~bits + 1 : bits;
            int base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
            FormatInteger(sink, spec, magnitude, negative, isSigned, base, conversion == 'X', false);
            break;
        }
        case 'p': {
            auto bits = reinterpret_cast<uintptr_t>(va_arg(*args, void*));
            // Pointers print as unsigned uppercase hexadecimal, with the default precision filling
            // in leading zeros.
            FormatInteger(sink, spec, bits, false, false, 16, true, true);
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            if (flavor == FormatFlavor::WideUser)
                return false; // the window library's formatter has no floating point
            // The l and L prefixes are accepted but change nothing: the argument is read as a
            // double either way.
            if (spec.size != Size::None && spec.size != Size::Long && spec.size != Size::LongDouble)
                return false;
            FormatFloat(sink, spec, va_arg(*args, double), static_cast<char>(conversion));
            break;
        default:
            // Unknown conversions are invalid; %n is refused as the target does by default, so no
            // format can write through an argument.
            return false;
        }
    }
    // No terminator goes through the sink here; TerminateAt() writes one without adding to the
    // count.
    return true;
}

} // namespace

// args is passed by pointer, so each argument read also moves the caller's list forward.
bool FormatInto(FormatSink& sink, const wchar_t* format, va_list* args, FormatFlavor flavor) {
    return Run(sink, format, args, flavor);
}

bool FormatInto(FormatSink& sink, const char* format, va_list* args, FormatFlavor flavor) {
    return Run(sink, format, args, flavor);
}

} // namespace qmr::text
