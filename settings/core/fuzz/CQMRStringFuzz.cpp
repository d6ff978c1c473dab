// CQMRString operations driven by bytes and checked against a std::wstring model of the same text.
#include "CQMRStringFuzz.h"

#include "CQMRString.h"
#include "qmr/text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// Replays the input bytes as operations on two slots, each pairing a CQMRString with a
// std::wstring model. RunCQMRStringOps picks the slots and calls Step, which applies one operation
// to both sides and compares results. Check then compares both slots, so a stray change to the
// other string shows too. The first difference goes to Fail, which aborts. Choices come from
// Bytes, so reading one byte more in a branch changes the meaning of the input after it.
const int kChar = static_cast<int>(sizeof(WCHAR));
// Texts beyond this are emptied rather than grown further, so a run stays short.
const std::size_t kMaxModel = 4000;
// Characters the texts are made of: letters of both cases, trim targets, white space, non-ASCII ones and
// the neighbours of the letters whose codes also differ by 32.
const WCHAR kAlphabet[] = L"abcABC,; \t\r\n\v\u00e9\u4e2dxy@`[{";

[[noreturn]] void Fail(const char* what, int step) {
    std::fprintf(stderr, "CQMRString fuzz: %s (operation %d)\n", what, step);
    std::abort();
}

class Bytes {
public:
    Bytes(const uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool Done() const { return m_pos >= m_size; }
    // Past the end it yields 0, so an operation begun on the last byte still finishes.
    unsigned Next() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    // Both ends are included: Int(-1, 6) has 8 results, and a byte of 9 gives -1 + 1 = 0.
    int Int(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<unsigned>(hi - lo + 1)); }
    // An index around the text, reaching a little outside it and sometimes far away.
    int Index(std::size_t length) {
        unsigned b = Next();
        if (b >= 250)
            return b & 1 ? INT_MAX : INT_MIN;
        // For length 3 the byte is taken modulo 8 and lowered by 2, so 0 gives -2 and 7 gives 5:
        // two places before the text and a few behind it.
        return static_cast<int>(b % (length + 5)) - 2;
    }
    std::wstring Text(int maxLength) {
        int n = Int(0, maxLength);
        if (Next() == 255)
            n = 1030; // long enough to cross the insert growth step
        std::wstring s;
        // The -1 leaves out the literal's terminating zero, so a generated text holds no zero
        // character. Zeros enter the models through single-character operations in Step.
        for (int i = 0; i < n; ++i)
            s += kAlphabet[Next() % (sizeof(kAlphabet) / sizeof(WCHAR) - 1)];
        return s;
    }

private:
    const uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

struct Slot {
    CQMRString str;
    std::wstring model;
};

// The text up to its first zero character, from start, as the C string functions see it.
std::wstring_view CText(const std::wstring& model, std::size_t start) {
    // The view points into the model and is valid until the model changes. start may be at most
    // the model's size.
    return std::wstring_view(model.c_str() + start);
}

int FindText(const std::wstring& model, const std::wstring& sub, int start) {
    if (sub.empty() || start < 0 || start >= static_cast<int>(model.size()))
        return -1;
    // The position found is relative to start, which is added back: bc in abcbc from 2 is at 1 in
    // the rest cbc, so the result is 3. A match behind a zero character is not found.
    std::size_t found = CText(model, start).find(sub);
    return found == std::wstring_view::npos ? -1 : start + static_cast<int>(found);
}

// The vertical tab is not counted although the alphabet has one, so a trim without it as a target
// must stop there.
bool IsWhite(WCHAR c) {
    return c == L'\t' || c == L'\n' || c == L'\r' || c == L' ';
}

// Comparison results are matched by sign, since their size may differ between the two sides.
int Sign(int n) {
    return n < 0 ? -1 : (n > 0 ? 1 : 0);
}

void Check(const Slot& slot, int step) {
    const CQMRString& s = slot.str;
    if (s.GetLength() != static_cast<int>(slot.model.size()))
        Fail("length differs from the model", step);
    LPCWSTR p = s.GetBuffer();
    if (p == nullptr)
        Fail("no buffer", step);
    // Compares by count, so characters behind an embedded zero matter too. The length test above
    // must pass first, as it bounds this read.
    if (std::wmemcmp(p, slot.model.data(), slot.model.size()) != 0 || p[slot.model.size()] != 0)
        Fail("text differs from the model or is unterminated", step);
    int alloc = s.GetAllocLength();
    // The allocated size is in bytes and includes the terminator: with 2-byte characters, a text
    // of 5 needs at least 12. A size of 0 is accepted for an empty text alone.
    if (alloc != 0 && alloc < (s.GetLength() + 1) * kChar)
        Fail("buffer smaller than its text", step);
    if (alloc == 0 && s.GetLength() != 0)
        Fail("uncounted buffer holds text", step);
    if (s.IsEmpty() != slot.model.empty())
        Fail("IsEmpty disagrees", step);
}

void CheckExtract(const CQMRString& got, const std::wstring& expected, int step) {
    if (got.GetLength() != static_cast<int>(expected.size()) ||
        std::wmemcmp(got.GetBuffer(), expected.data(), expected.size()) != 0)
        Fail("extraction differs", step);
}

void Extract(const Slot& a, Bytes& in, int step) {
    const std::wstring& m = a.model;
    int64_t len = static_cast<int64_t>(m.size());
    int first = in.Index(m.size());
    int count = in.Index(m.size());
    // Added in 64 bits, because a count of INT_MAX would overflow an int. A range not wholly
    // inside must give an empty text, not a shortened one: for length 5, Mid(3, 2) has two
    // characters and Mid(3, 3) none.
    bool midOk = first >= 0 && count >= 0 && first + static_cast<int64_t>(count) <= len;
    CheckExtract(a.str.Mid(first, count), midOk ? m.substr(first, count) : L"", step);
    CheckExtract(a.str.Mid(first), first >= 0 && first < len ? m.substr(first) : L"", step);
    CheckExtract(a.str.Left(count), count >= 0 && count <= len ? m.substr(0, count) : L"", step);
    CheckExtract(a.str.Right(count), count > 0 && count <= len ? m.substr(len - count) : L"", step);
}

void Search(const Slot& a, Bytes& in, int step) {
    const std::wstring& m = a.model;
    WCHAR ch = kAlphabet[in.Next() % 6];
    int start = in.Index(m.size());
    // Unlike FindText this looks behind embedded zeros, because the character search is expected
    // to cover the whole length.
    auto find = [&](int from) -> int {
        if (from < 0 || from >= static_cast<int>(m.size()))
            return -1;
        std::size_t f = m.find(ch, from);
        return f == std::wstring::npos ? -1 : static_cast<int>(f);
    };
    std::size_t rf = m.rfind(ch);
    if (a.str.Find(ch) != find(0) || a.str.Find(ch, start) != find(start) ||
        a.str.ReverseFind(ch) != (rf == std::wstring::npos ? -1 : static_cast<int>(rf)))
        Fail("character search differs", step);
    std::wstring set = in.Text(3);
    std::size_t fo = set.empty() ? std::wstring::npos : m.find_first_of(set);
    if (a.str.FindOneOf(set.c_str()) != (fo == std::wstring::npos ? -1 : static_cast<int>(fo)))
        Fail("FindOneOf differs", step);
    std::wstring sub = in.Text(3);
    if (a.str.Find(sub.c_str()) != FindText(m, sub, 0) ||
        a.str.Find(sub.c_str(), start) != FindText(m, sub, start))
        Fail("text search differs", step);
}

void Compare(const Slot& a, const Slot& b, Bytes& in, int step) {
    LPCWSTR other = b.str;
    // Both views end at the first zero character, so strings that differ behind it must compare as
    // equal.
    std::wstring_view va = CText(a.model, 0), vb = CText(b.model, 0);
    if (Sign(a.str.Compare(other)) != Sign(va.compare(vb)))
        Fail("Compare differs from the ordinal order", step);
    if ((a.str == b.str) != (va == vb) || (a.str < other) != (va < vb) || (other < a.str) != (vb < va))
        Fail("comparison operators disagree", step);
    // No-case order: antisymmetric, and zero exactly when the texts match after folding ASCII letters.
    auto fold = [](std::wstring_view v) {
        std::wstring f(v);
        // Lowers A to Z alone, so @ and ` must still count as different though their codes are 32
        // apart.
        for (auto& c : f)
            if (c >= L'A' && c <= L'Z')
                c += 32;
        return f;
    };
    int ab = a.str.CompareNoCase(other);
    int ba = b.str.CompareNoCase(a.str);
    if (ab != -ba || (ab == 0) != (fold(va) == fold(vb)) || (ab != -1 && ab != 0 && ab != 1))
        Fail("CompareNoCase is not a consistent order", step);
    int n = in.Int(-1, 6);
    // A negative count is modelled as 0: nothing is compared, and the two must come out equal.
    std::size_t un = n < 0 ? 0 : static_cast<std::size_t>(n);
    if (Sign(a.str.CompareN(other, n)) !=
        Sign(va.substr(0, std::min(un, va.size())).compare(vb.substr(0, std::min(un, vb.size())))))
        Fail("CompareN differs", step);
    if ((a.str.CompareNoCaseN(other, n) == 0) !=
        (fold(va.substr(0, std::min(un, va.size()))) == fold(vb.substr(0, std::min(un, vb.size())))))
        Fail("CompareNoCaseN differs", step);
}

void ReplaceText(Slot& a, Bytes& in, int step) {
    std::wstring oldText = in.Text(3), newText = in.Text(3);
    bool nullNew = in.Next() % 8 == 0;
    // Bounds the growth if every character were replaced: with a new text of 3, a model of 1000
    // gives 4000 and runs, while 1001 is skipped.
    if (a.model.size() * (newText.size() + 1) > kMaxModel)
        return;
    if (!oldText.empty()) {
        for (int pos = 0;;) {
            pos = FindText(a.model, oldText, pos);
            if (pos < 0)
                break;
            a.model.replace(pos, oldText.size(), nullNew ? L"" : newText);
            // Continues behind the inserted text, so replacing a with aa ends: aa becomes aaaa.
            // After a deletion it stays at the same place, so removing ab from aabb leaves the ab
            // that forms across the gap.
            pos += nullNew ? 0 : static_cast<int>(newText.size());
        }
    }
    if (a.str.Replace(oldText.c_str(), nullNew ? nullptr : newText.c_str()) != 0)
        Fail("Replace of text did not return 0", step);
}

void Trim(Slot& a, Bytes& in, bool right) {
    unsigned kind = in.Next() % 3;
    WCHAR ch = kAlphabet[in.Next() % (sizeof(kAlphabet) / sizeof(WCHAR) - 1)];
    std::wstring set = in.Text(3);
    auto trimmed = [&](WCHAR c) {
        // A zero character is not trimmed, so it stops the trim.
        if (c == 0)
            return false;
        // White space goes in every kind; the character or the set adds to it.
        return IsWhite(c) || (kind == 1 && c == ch) || (kind == 2 && set.find(c) != std::wstring::npos);
    };
    std::wstring& m = a.model;
    if (right) {
        while (!m.empty() && trimmed(m.back()))
            m.pop_back();
        kind == 0 ? a.str.TrimRight() : kind == 1 ? a.str.TrimRight(ch) : a.str.TrimRight(set.c_str());
    } else {
        std::size_t n = 0;
        while (n < m.size() && trimmed(m[n]))
            ++n;
        m.erase(0, n);
        kind == 0 ? a.str.TrimLeft() : kind == 1 ? a.str.TrimLeft(ch) : a.str.TrimLeft(set.c_str());
    }
}

// One conversion for an argument of the given kind, with random flags, width and precision.
std::wstring Spec(Bytes& in, char kind, bool starWidth) {
    std::wstring spec = L"%";
    static const WCHAR kFlags[] = L"-+0 #";
    for (int i = in.Int(0, 2); i > 0; --i)
        spec += kFlags[in.Next() % 5];
    // A star reads its width from an int argument ahead of the value, so Format has to pass one.
    if (starWidth)
        spec += L'*';
    else if (in.Next() % 3 == 0)
        spec += std::to_wstring(in.Next() % 8 == 0 ? in.Int(0, 255) + 100 : in.Int(0, 12));
    if (in.Next() % 3 == 0)
        spec += L"." + std::to_wstring(in.Next() % 8 == 0 ? in.Int(100, 255) : in.Int(0, 9));
    // A suffix added to a table must read the argument Format passes for that kind: an int for i,
    // wide text for s, narrow text for n, a double for d and the 64-bit integer for q.
    static const LPCWSTR kInt[] = {L"d", L"i", L"u", L"x", L"X", L"o", L"c", L"hc", L"C"};
    static const LPCWSTR kWide[] = {L"s", L"ls", L"ws"};
    static const LPCWSTR kNarrow[] = {L"S", L"hs"};
    static const LPCWSTR kDouble[] = {L"f", L"e", L"E", L"g", L"G", L"Lf"};
    static const LPCWSTR kInt64[] = {L"I64d", L"lld", L"I64x", L"Id"};
    switch (kind) {
    case 'i':
        return spec + kInt[in.Next() % 9];
    case 's':
        return spec + kWide[in.Next() % 3];
    case 'n':
        return spec + kNarrow[in.Next() % 2];
    case 'd':
        return spec + kDouble[in.Next() % 6];
    default:
        return spec + kInt64[in.Next() % 4];
    }
}

std::wstring Literal(Bytes& in) {
    // The alphabet has no percent sign, so this text cannot start a conversion by accident.
    std::wstring s = in.Text(3);
    if (in.Next() % 6 == 0)
        s += L"%%";
    return s;
}

void Format(Slot& a, Bytes& in, int step) {
    // Arguments of one fixed shape; the format uses a random prefix of them, in order.
    int star = in.Int(-20, 20);
    // Within the character range, as a %c may take it.
    int i1 = static_cast<int>((in.Next() * 2654435761u) % 0x110000u);
    if (in.Next() % 2)
        i1 = L'a' + i1 % 26;
    std::wstring wideArg = in.Text(6);
    LPCWSTR w1 = in.Next() % 8 == 0 ? nullptr : wideArg.c_str();
    static const double kDoubles[] = {0.0, -1.5, 1.0 / 3, 2.5e-300, 1e300, -7e21, 123456.789};
    double d1 = kDoubles[in.Next() % 7];
    std::string narrowArg = qmr::Utf8FromWide(in.Text(6));
    LPCSTR n1 = in.Next() % 8 == 0 ? nullptr : narrowArg.c_str();
    // Even 255 shifted by 55 stays below 2 to the power 63, so the value fits and can be negated.
    __int64 q1 = static_cast<__int64>(in.Next()) << (in.Next() % 56);
    if (in.Next() % 2)
        q1 = -q1;

    static const char kShape[] = "isdnq";
    int used = in.Int(0, 5);
    std::wstring fmt = Literal(in);
    bool withStar = in.Next() % 2 == 0;
    // The order of kShape must match the arguments below. With used at 2 the format reads the int
    // and the wide text and ignores the rest.
    for (int k = 0; k < used; ++k)
        fmt += Spec(in, kShape[k], k == 0 && withStar) + Literal(in);
    // A conversion that is cut off at the end of the format.
    if (in.Next() % 10 == 9)
        fmt += in.Next() % 2 ? L"%" : L"%-0";

    static WCHAR reference[16384];
    int refLength;
    // The star argument is passed just when the format was built for one; otherwise each later
    // conversion would read its neighbour's argument.
    if (withStar) {
        a.str.Format(fmt.c_str(), star, i1, w1, d1, n1, q1);
        refLength = _snwprintf(reference, 16383, fmt.c_str(), star, i1, w1, d1, n1, q1);
    } else {
        a.str.Format(fmt.c_str(), i1, w1, d1, n1, q1);
        refLength = _snwprintf(reference, 16383, fmt.c_str(), i1, w1, d1, n1, q1);
    }
    // The buffer size gives the longest text the string can hold: 42 bytes of 2-byte characters
    // are 21, or 20 without the terminator. Longer output is expected to be cut there.
    int estimate = a.str.GetAllocLength() / kChar - 1;
    if (estimate < 0)
        Fail("a formatted string without a counted buffer", step);
    if (refLength < 0) {
        // Refused by the formatter: the string is left empty.
        a.model.clear();
        return;
    }
    a.model.assign(reference, std::min(refLength, estimate));
    // Zero characters printed by %c end the text as its length sees it only when the output was cut.
    if (refLength > estimate)
        a.model = std::wstring(CText(a.model, 0));
}

// Each changing branch must treat a.str and m alike, also when a and b are the same slot.
void Step(Slot& a, Slot& b, Bytes& in, int step) {
    unsigned op = in.Next() % 24;
    std::wstring& m = a.model;
    switch (op) {
    case 0: {
        std::wstring t = in.Text(8);
        LPCWSTR before = a.str.GetBuffer();
        // A nonempty text no longer than the current one must be written into the existing buffer.
        bool reuse = !t.empty() && t.size() <= m.size();
        a.str = t.c_str();
        m = t;
        if (reuse && a.str.GetBuffer() != before)
            Fail("assignment of a shorter text did not reuse the buffer", step);
        break;
    }
    case 1:
        a.str = b.str;
        a.model = b.model;
        break;
    case 2:
        // At the limit the append is skipped and no bytes are read for it. A text just below may
        // still pass 4000, as Text can give 1030 characters.
        if (m.size() < kMaxModel) {
            std::wstring t = in.Text(8);
            a.str += t.c_str();
            m += t;
        }
        break;
    case 3: {
        // One byte value in five gives a zero, which the model keeps as a counted character inside
        // the text.
        WCHAR ch = in.Next() % 5 == 0 ? 0 : kAlphabet[in.Next() % 8];
        a.str += ch;
        m += ch;
        break;
    }
    case 4:
        if (m.size() + b.model.size() < kMaxModel) {
            std::wstring sum = m + b.model;
            a.str += b.str;
            m = sum;
        }
        break;
    case 5: {
        int i = in.Index(m.size());
        WCHAR ch = in.Next() % 6 == 0 ? 0 : kAlphabet[in.Next() % 8];
        // Called for bad indexes as well, where the model stays unchanged and the string must too.
        a.str.SetAt(i, ch);
        if (i >= 0 && i < static_cast<int>(m.size()))
            m[i] = ch;
        break;
    }
    case 6: {
        int i = in.Index(m.size());
        WCHAR expected = i >= 0 && i < static_cast<int>(m.size()) ? m[i] : 0;
        if (a.str.GetAt(i) != expected || a.str[i] != expected)
            Fail("GetAt differs", step);
        break;
    }
    case 7:
        Extract(a, in, step);
        break;
    case 8:
        Search(a, in, step);
        break;
    case 9: {
        WCHAR from = kAlphabet[in.Next() % 6], to = kAlphabet[in.Next() % 8];
        int n = static_cast<int>(std::count(m.begin(), m.end(), from));
        std::replace(m.begin(), m.end(), from, to);
        // The result is the number of replacements less one: three matches give 2, and none gives
        // -1.
        if (a.str.Replace(from, to) != n - 1)
            Fail("Replace of characters returned the wrong count", step);
        break;
    }
    case 10:
        ReplaceText(a, in, step);
        break;
    case 11: {
        WCHAR ch = in.Next() % 5 == 0 ? 0 : kAlphabet[in.Next() % 8];
        m.erase(std::remove(m.begin(), m.end(), ch), m.end());
        a.str.Remove(ch);
        break;
    }
    case 12:
        if (m.size() < kMaxModel) {
            int pos = in.Index(m.size());
            WCHAR ch = kAlphabet[in.Next() % 8];
            // Positions below 1 mean the front and those past the end mean the end: in a text of
            // 3, -2 becomes 0 and 5 becomes 3.
            int used = pos < 1 ? 0 : std::min(pos, static_cast<int>(m.size()));
            m.insert(used, 1, ch);
            if (a.str.Insert(pos, ch) != used)
                Fail("Insert of a character used the wrong position", step);
        }
        break;
    case 13:
        if (m.size() < kMaxModel) {
            int pos = in.Index(m.size());
            std::wstring t = in.Text(5);
            int used = pos < 1 ? 0 : std::min(pos, static_cast<int>(m.size()));
            m.insert(used, t);
            if (a.str.Insert(pos, t.c_str()) != used)
                Fail("Insert of text used the wrong position", step);
        }
        break;
    case 14: {
        int i = in.Index(m.size()), n = in.Index(m.size());
        // As in Mid, a range not wholly inside does nothing. Delete returns -1 either way.
        if (i >= 0 && n >= 0 && static_cast<int64_t>(i) + n <= static_cast<int64_t>(m.size()))
            m.erase(i, n);
        if (a.str.Delete(i, n) != -1)
            Fail("Delete did not return -1", step);
        break;
    }
    case 15:
        std::reverse(m.begin(), m.end());
        a.str.MakeReverse();
        break;
    case 16:
    case 17:
        Trim(a, in, op == 16);
        break;
    case 18:
        Compare(a, b, in, step);
        break;
    case 19:
        Format(a, in, step);
        break;
    case 20:
        a.str.Empty();
        m.clear();
        break;
    case 21: {
        // Construction from each source, checked on its own.
        std::wstring t = in.Text(6);
        int n = in.Int(-1, 8);
        // A count outside 1 to the text's length makes an empty string: from a text of 4, n = 4
        // takes it whole and n = 5 takes nothing.
        Slot made{CQMRString(t.c_str(), n), n > 0 && n <= static_cast<int>(t.size()) ? t.substr(0, n) : L""};
        Check(made, step);
        Slot utf8{CQMRString(qmr::Utf8FromWide(t).c_str()), t};
        Check(utf8, step);
        WCHAR ch = in.Next() % 4 == 0 ? 0 : kAlphabet[in.Next() % 8];
        Slot repeated{CQMRString(ch, n), ch != 0 && n > 0 ? std::wstring(n, ch) : L""};
        Check(repeated, step);
        break;
    }
    case 22: {
        CQMRString copy(a.str);
        Slot copied{copy, m};
        Check(copied, step);
        // A copy has room for its text and terminator alone, whatever spare space the source had:
        // 7 characters of 2 bytes give 16.
        if (copy.GetAllocLength() != (std::max<int>(a.str.GetLength(), 0) + 1) * kChar)
            Fail("a copy's buffer is not exact", step);
        break;
    }
    default:
        // Text taken from the string itself, for every form that reads a pointer.
        if (m.size() < kMaxModel / 2) {
            // Saved before the string changes, and cut at the first zero as a pointer argument is.
            // The limit of half the maximum leaves room for doubling: 1999 becomes at most 3998.
            std::wstring self(CText(m, 0));
            int pos = in.Index(m.size());
            int used = pos < 1 ? 0 : std::min(pos, static_cast<int>(m.size()));
            switch (in.Next() % 3) {
            case 0:
                a.str += a.str.GetBuffer();
                m += self;
                break;
            case 1:
                a.str.Insert(pos, a.str.GetBuffer());
                m.insert(used, self);
                break;
            default: {
                // Capped at the text's end, so the source pointer goes no further than the
                // terminator. The assignment then reads from the buffer it may be writing.
                std::size_t skip = std::min<std::size_t>(self.size(), in.Next() % 4);
                a.str = a.str.GetBuffer() + skip;
                m = self.substr(skip);
                break;
            }
            }
        }
        break;
    }
}

} // namespace

void RunCQMRStringOps(const uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    Slot slots[2];
    // Each round reads at least the pick byte, so the loop ends with the input.
    for (int step = 0; !in.Done(); ++step) {
        // Bit 0 chooses the slot to change and bit 1 the other operand: 2 gives slots 0 and 1, and
        // 3 gives slot 1 for both.
        unsigned pick = in.Next();
        Slot& a = slots[pick & 1];
        Slot& b = slots[(pick >> 1) & 1]; // sometimes the same string
        Step(a, b, in, step);
        Check(slots[0], step);
        Check(slots[1], step);
    }
}
