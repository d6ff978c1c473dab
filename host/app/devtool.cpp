// qmrdevtool: makes the device image's generated files (UTF-16 texts, placeholder skins and pictures).
//   qmrdevtool text IN OUT              UTF-8 text to the unit's UTF-16LE (no mark, CR LF line ends)
//   qmrdevtool skin OUT COUNT W H       a skin of COUNT distinct W x H images named 0, 1, ...
//   qmrdevtool bmp OUT W H RRGGBB [BITS [topdown]]   a picture of one colour (24 bits, bottom-up unless told)
//   qmrdevtool png OUT W H RRGGBB [nosignature]      the same as PNG, or with its signature bytes zeroed
//   qmrdevtool wav OUT MS HZ            a sample song: MS milliseconds of a HZ tone, 8 kHz 8-bit mono
//   qmrdevtool avi OUT W H FRAMES       a sample clip: FRAMES uncompressed W x H frames at 10 per second
#include <qmr/frame/QSkinFile.h>
#include <qmr/text.h>
#include <qmr/utf16.h>
#include <qmr/testing/PictureBytes.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Put32(std::string& out, uint32_t v) {
    qmr::testing::detail::PutLe(out, v, 4);
}
void Put16(std::string& out, uint16_t v) {
    qmr::testing::detail::PutLe(out, v, 2);
}

// A RIFF chunk: four-character id, size, data padded to an even length.
std::string Chunk(const char* id, const std::string& data) {
    std::string out(id, 4);
    Put32(out, static_cast<uint32_t>(data.size()));
    out += data;
    if (data.size() % 2 != 0)
        out.push_back('\0');
    return out;
}
std::string List(const char* type, const std::string& data) {
    return Chunk("LIST", std::string(type, 4) + data);
}

std::string Wave(int milliseconds, int hertz) {
    const int rate = 8000;
    std::string format;
    Put16(format, 1); // PCM
    Put16(format, 1); // mono
    Put32(format, rate);
    Put32(format, rate);
    Put16(format, 1);
    Put16(format, 8);
    std::string samples;
    const int count = rate * milliseconds / 1000;
    for (int i = 0; i < count; ++i) {
        // A triangle wave at the tone's pitch, a quarter of full scale.
        const int phase = static_cast<int>(static_cast<long long>(i) * hertz * 256 / rate % 256);
        const int level = phase < 128 ? phase : 255 - phase;
        samples.push_back(static_cast<char>(128 - 32 + level / 2));
    }
    return Chunk("RIFF", "WAVE" + Chunk("fmt ", format) + Chunk("data", samples));
}

std::string Clip(int width, int height, int frames) {
    const int row = (width * 3 + 3) & ~3;
    const uint32_t frameBytes = static_cast<uint32_t>(row * height);
    std::string main; // avih
    for (uint32_t v : {100000u, frameBytes * 10, 0u, 0x10u, static_cast<uint32_t>(frames), 0u, 1u, frameBytes,
                       static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0u, 0u, 0u, 0u})
        Put32(main, v);
    std::string stream = "vidsDIB "; // strh
    for (uint32_t v : {0u, 0u, 1u, 10u, 0u, static_cast<uint32_t>(frames), frameBytes, 0xFFFFFFFFu, 0u})
        Put32(stream, v);
    stream.insert(8 + 4, std::string(4, '\0')); // priority and language after the flags
    Put16(stream, 0);
    Put16(stream, 0);
    Put16(stream, static_cast<uint16_t>(width));
    Put16(stream, static_cast<uint16_t>(height));
    std::string info; // strf: the frames' bitmap header
    for (uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)})
        Put32(info, v);
    Put16(info, 1);
    Put16(info, 24);
    for (uint32_t v : {0u, frameBytes, 0u, 0u, 0u, 0u})
        Put32(info, v);
    std::string movie = "movi";
    std::string index;
    for (int f = 0; f < frames; ++f) {
        // Each frame one shade lighter, so a player shows it moving.
        std::string pixels(frameBytes, static_cast<char>(40 + f * 200 / (frames > 1 ? frames - 1 : 1)));
        index += "00db";
        Put32(index, 0x10); // key frame
        Put32(index, static_cast<uint32_t>(movie.size()));
        Put32(index, frameBytes);
        movie += Chunk("00db", pixels);
    }
    std::string header =
        List("hdrl", Chunk("avih", main) + List("strl", Chunk("strh", stream) + Chunk("strf", info)));
    return Chunk("RIFF", "AVI " + header + Chunk("LIST", movie) + Chunk("idx1", index));
}

bool Write(const std::string& path, const std::string& bytes) {
    // Binary mode keeps the platform from altering line ends, and an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// Used for the image count as well as for sizes. The value is written only on success.
bool Size(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // Refuses empty text, trailing characters as in "12px", zero, negative numbers and anything
    // above 4096. A number too large for long is clamped by strtol and fails the upper limit.
    if (end == text || *end != '\0' || v <= 0 || v > 4096)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Returns the exit code, so that a caller can report and leave in one statement.
int Fail(const std::string& why) {
    std::fprintf(stderr, "qmrdevtool: %s\n", why.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::string verb = argc > 1 ? argv[1] : "";
    if (verb == "text" && argc == 4) {
        std::ifstream in(argv[2], std::ios::binary);
        if (!in)
            return Fail(std::string("cannot read ") + argv[2]);
        std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::wstring text;
        for (wchar_t c : qmr::WideFromUtf8(utf8)) {
            if (c == L'\r')
                continue;
            if (c == L'\n')
                text += L"\r\n";
            else
                text.push_back(c);
        }
        std::vector<uint8_t> bytes = qmr::EncodeUtf16Le(text);
        return Write(argv[3], std::string(bytes.begin(), bytes.end()))
                   ? 0
                   : Fail(std::string("cannot write ") + argv[3]);
    }
    if (verb == "skin" && argc == 6) {
        int count = 0, width = 0, height = 0;
        if (!Size(argv[3], count) || !Size(argv[4], width) || !Size(argv[5], height))
            return Fail("bad count or size");
        std::vector<std::pair<std::string, std::string>> images;
        for (int i = 0; i < count; ++i) {
            // Distinct colours so that a screenshot shows which image a control uses.
            uint32_t rgb = (static_cast<uint32_t>(i * 53 % 256) << 16) |
                           (static_cast<uint32_t>(i * 97 % 256) << 8) |
                           static_cast<uint32_t>(255 - i * 29 % 256);
            images.emplace_back(std::to_string(i), qmr::testing::BmpBytes(width, height, rgb));
        }
        std::string out, why;
        if (!qmr::frame::QSkinFile::Pack(images, out, why))
            return Fail(why);
        return Write(argv[2], out) ? 0 : Fail(std::string("cannot write ") + argv[2]);
    }
    if ((verb == "bmp" || verb == "png") && argc >= 6) {
        int width = 0, height = 0;
        if (!Size(argv[3], width) || !Size(argv[4], height))
            return Fail("bad size");
        uint32_t rgb = static_cast<uint32_t>(std::strtoul(argv[5], nullptr, 16));
        std::string bytes;
        if (verb == "png" && argc == 6)
            bytes = qmr::testing::PngBytes(width, height, rgb);
        else if (verb == "png" && argc == 7 && std::string(argv[6]) == "nosignature")
            bytes = qmr::testing::PngBytes(width, height, rgb, qmr::testing::PngSignature::Missing);
        else if (verb == "bmp" && argc <= 8) {
            const int bits = argc > 6 ? std::atoi(argv[6]) : 24;
            const bool topDown = argc > 7 && std::string(argv[7]) == "topdown";
            if ((bits != 16 && bits != 24 && bits != 32) || (argc > 7 && !topDown))
                return Fail("bad bits or row order");
            bytes = qmr::testing::BmpBytes(width, height, rgb, bits,
                                           topDown ? qmr::testing::BmpRows::TopDown
                                                   : qmr::testing::BmpRows::BottomUp);
        } else
            return Fail("bad picture arguments");
        return Write(argv[2], bytes) ? 0 : Fail(std::string("cannot write ") + argv[2]);
    }
    if (verb == "wav" && argc == 5) {
        int milliseconds = 0, hertz = 0;
        if (!Size(argv[3], milliseconds) || !Size(argv[4], hertz))
            return Fail("bad length or pitch");
        return Write(argv[2], Wave(milliseconds, hertz)) ? 0 : Fail(std::string("cannot write ") + argv[2]);
    }
    if (verb == "avi" && argc == 6) {
        int width = 0, height = 0, frames = 0;
        if (!Size(argv[3], width) || !Size(argv[4], height) || !Size(argv[5], frames))
            return Fail("bad size or frame count");
        return Write(argv[2], Clip(width, height, frames)) ? 0 : Fail(std::string("cannot write ") + argv[2]);
    }
    std::fprintf(stderr,
                 "usage: qmrdevtool text IN OUT | skin OUT COUNT W H | bmp OUT W H RRGGBB [16|24|32 "
                 "[topdown]] | png OUT W H RRGGBB [nosignature] | wav OUT MS HZ | avi OUT W H FRAMES\n");
    return 1;
}
