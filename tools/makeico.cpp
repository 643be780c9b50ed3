// Packs PNG images into one Windows icon file (.ico), the PNGs stored as
// they are, each entry sized from its image's header.
// Usage: makeico OUT.ico IMAGE.png...
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Low byte first, as the icon format wants it: 0x0120 is written as 20 01. Bits above the lower 16
// are dropped.
void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// PNG numbers have the high byte first: 00 00 01 00 gives 256. The cast keeps bytes from 0x80 up
// from being sign-extended into the higher bits. The caller must make sure that four bytes exist
// at `at`.
uint32_t big32(const std::string& s, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(s[at + i]);
    return v;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: makeico OUT.ico IMAGE.png...\n", stderr);
        return 2;
    }
    // All images are read and checked before anything is written, so a bad one leaves an existing
    // icon as it was.
    std::vector<std::string> images;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        // A file that cannot be opened gives an empty string and is then turned away by the size
        // test.
        std::string png(std::istreambuf_iterator<char>(in), {});
        // The signature, then the IHDR chunk with width and height.
        if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || png.compare(12, 4, "IHDR") != 0) {
            std::fprintf(stderr, "makeico: %s is no PNG\n", argv[i]);
            return 1;
        }
        // Width sits at byte 16 and height at byte 20, which is why at least 24 bytes were
        // demanded. An icon entry has one byte for each, so 256 is the limit.
        if (big32(png, 16) > 256 || big32(png, 20) > 256) {
            std::fprintf(stderr, "makeico: %s is larger than 256 pixels\n", argv[i]);
            return 1;
        }
        images.push_back(std::move(png));
    }
    std::string ico;
    put16(ico, 0);  // reserved
    put16(ico, 1);  // an icon
    put16(ico, static_cast<unsigned>(images.size()));
    // Image data starts after the 6-byte header and one 16-byte entry per image. With two images
    // the first starts at 38; if it is 1000 bytes long, the second starts at 1038.
    uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
    for (const std::string& png : images) {
        const uint32_t w = big32(png, 16), h = big32(png, 20);
        ico += static_cast<char>(w == 256 ? 0 : w);  // 0 stands for 256
        ico += static_cast<char>(h == 256 ? 0 : h);
        ico += '\0';    // no palette
        ico += '\0';    // reserved
        put16(ico, 1);  // colour planes
        put16(ico, 32); // bits per pixel
        put32(ico, static_cast<uint32_t>(png.size()));
        put32(ico, offset);
        offset += static_cast<uint32_t>(png.size());
    }
    // Must keep the order of the entries, since their offsets were added up in it.
    for (const std::string& png : images) ico += png;
    // The icon is built under a temporary name and renamed once complete, so a failed write does
    // not leave half an icon under the real name.
    const std::string temp = std::string(argv[1]) + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << ico;
        // Flushing here brings out a write error while it can still be reported; the block then
        // closes the file before the rename.
        if (!out.flush()) {
            std::fprintf(stderr, "makeico: cannot write %s\n", temp.c_str());
            std::remove(temp.c_str());
            return 1;
        }
    }
    if (std::rename(temp.c_str(), argv[1]) != 0) {
        std::fprintf(stderr, "makeico: cannot write %s\n", argv[1]);
        std::remove(temp.c_str());
        return 1;
    }
    return 0;
}
