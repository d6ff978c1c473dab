// qmrdevtool: makes the device image's generated files (UTF-16 texts, placeholder skins and pictures).
//   qmrdevtool text IN OUT              UTF-8 text to the unit's UTF-16LE (no mark, CR LF line ends)
//   qmrdevtool skin OUT COUNT W H       a skin of COUNT distinct W x H images named 0, 1, ...
//   qmrdevtool bmp OUT W H RRGGBB [BITS [topdown]]   a picture of one colour (24 bits, bottom-up unless told)
//   qmrdevtool png OUT W H RRGGBB [nosignature]      the same as PNG, or with its signature bytes zeroed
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

bool Write(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

bool Size(const char* text, int& value) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v <= 0 || v > 4096)
        return false;
    value = static_cast<int>(v);
    return true;
}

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
    std::fprintf(stderr, "usage: qmrdevtool text IN OUT | skin OUT COUNT W H | bmp OUT W H RRGGBB [16|24|32 "
                         "[topdown]] | png OUT W H RRGGBB [nosignature]\n");
    return 1;
}
