// The help viewer: an index page of the nine topics of VORENDAL.HLP, each
// topic on a screen of its own with a bar to the next, the previous, the
// index or out.
#pragma once

namespace vorendal {

// Runs from the index page until the player leaves. Returns with the
// pointer hidden and the viewer's screen still shown: the caller redraws.
// Without a readable VORENDAL.HLP it says "VORENDAL.HLP file error." and
// returns at once, over the caller's screen.
void runHelpViewer();

// Answers of the navigation bar.
enum HelpAnswer { kHelpExit = 1, kHelpNext = 2, kHelpPrev = 3, kHelpIndex = 4 };

// Draws the bar under a topic and waits for a press on one of its four
// words or a key.
int helpNavigationBar();

// The index page; the topic chosen (1..9), or 10 to leave the viewer.
int helpIndexPage();

// The index band of a y position: 1..9 a topic, 10 "   Exit Help".
int helpIndexBand(int y);
// The bar's word under a press at (x, y): 1..4 as HelpAnswer, 0 for none.
int helpBarWord(int x, int y);

}  // namespace vorendal
