// The about box: the program's name and version, the two emblem pictures
// and a few lines of its makers; any key or click closes it.
#pragma once

namespace vorendal {

// The maker's lines and where each starts (row, column); row 14 stays
// empty. Every line ends by column 58, and those of rows 12 and 13 stop
// short of the picture at columns 53 to 57.
struct AboutLine {
    int row;
    int col;
    const char* text;
};
constexpr int kAboutLineCount = 6;
extern const AboutLine kAboutLines[kAboutLineCount];

// Called with the pointer hidden; returns with it hidden, no button held,
// no key waiting and every pixel of the area it covered as it was.
void showAboutBox();

}  // namespace vorendal
