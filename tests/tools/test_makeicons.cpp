// The icon tool as the build runs it: each icon a PNG of its size that
// any reader takes, compressed, the emblem on a transparent ground.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Icon {
    int side;
    size_t mostBytes;  // far below the 4 bytes a pixel of the image
};

class MakeIcons : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorendal-icons-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    int run(const std::string& args) {
        const std::string command = std::string("'") + VORENDAL_MAKEICONS + "' '" + dir.string() + "' " + args;
        const int raw = std::system(command.c_str());
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path dir;
};

TEST_F(MakeIcons, EachSizeIsACompressedPngOfTheEmblem) {
    const Icon icons[] = {{16, 1200}, {48, 3000}, {192, 12000}, {512, 60000}};
    std::string args;
    for (const Icon& i : icons) args += " " + std::to_string(i.side);
    ASSERT_EQ(run(args), 0);
    for (const Icon& icon : icons) {
        SCOPED_TRACE(icon.side);
        const fs::path file = dir / ("vorendal-" + std::to_string(icon.side) + ".png");
        ASSERT_TRUE(fs::exists(file));
        EXPECT_LE(fs::file_size(file), icon.mostBytes);

        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        ASSERT_TRUE(png_image_begin_read_from_file(&image, file.c_str())) << image.message;
        EXPECT_EQ(image.width, static_cast<png_uint_32>(icon.side));
        EXPECT_EQ(image.height, static_cast<png_uint_32>(icon.side));
        EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_ALPHA);
        image.format = PNG_FORMAT_RGBA;
        std::vector<png_byte> rgba(PNG_IMAGE_SIZE(image));
        ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) << image.message;

        // The corners are the black around the emblem: transparent. The
        // emblem covers a good part of the square in colour.
        const int side = icon.side;
        auto alpha = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * side + x) * 4 + 3]; };
        EXPECT_EQ(alpha(0, 0), 0);
        EXPECT_EQ(alpha(side - 1, side - 1), 0);
        int opaque = 0, coloured = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                const png_byte* p = &rgba[(static_cast<size_t>(y) * side + x) * 4];
                if (p[3] == 255) ++opaque;
                if (p[3] > 0 && (p[0] != p[1] || p[1] != p[2])) ++coloured;
            }
        EXPECT_GT(opaque, side * side / 4);
        EXPECT_GT(coloured, side * side / 8);
    }
}

TEST_F(MakeIcons, ABadSizeWritesNothing) {
    for (const char* size : {"0", "1025", "x"}) {
        SCOPED_TRACE(size);
        EXPECT_EQ(run(size), 2);
        EXPECT_TRUE(fs::is_empty(dir));
    }
}

}  // namespace
