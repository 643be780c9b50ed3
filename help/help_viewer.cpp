/*
 * Runs the help screens as a loop over page numbers, 0 for the index and 1 to 9 for topics. The
 * index page returns the topic picked or kLeave; a topic is drawn first and the navigation bar
 * then waits for the answer that sets the next page. The mouse pointer is shown only while a page
 * waits for input. When the session ends, both waits return their leaving answer, so the loop
 * stops and the file is closed.
 */
#include "help/help_viewer.h"

#include <string>

#include "display/board_view.h"
#include "display/canvas.h"
#include "files/help_file.h"
#include "model/floor_div.h"
#include "platform/platform.h"
#include "ui/dialogs.h"
#include "ui/input.h"

namespace vorendal {

namespace {

const char* const kIndexEntries[10] = {
    "  Introduction", "    Jumping", "    Landing", "   Main Menu", "   Preference",
    "     Editor",    "  Editor Menu", "      Tips", "Copyright Notice", "   Exit Help",
};

// Equals the band of the tenth index entry, so a click on that entry needs no translation.
constexpr int kLeave = 10;

void showTopic(HelpFile& file, int topic) {
    clearScreen();
    moveTextCursor(2, 1);
    printText(" ");
    const std::string text = readHelpTopic(file, topic);
    // Its title, the first line, for a screen reader.
    platform::announce("Help: " + text.substr(0, text.find_first_of("\r\n")));
    const HelpLayout layout = layoutHelpText(text, 2, 2);
    for (const HelpGlyph& g : layout.glyphs) {
        // Glyphs come in text order and rows never go back, so the first one below the screen ends
        // the drawing.
        if (g.row > 30) break;
        moveTextCursor(g.row, g.col);
        const char ch = static_cast<char>(g.ch);
        printText(std::string_view(&ch, 1));
    }
    moveTextCursor(layout.endRow, layout.endCol);
    for (const HelpExample& e : kHelpExamples) {
        if (e.topic != topic) continue;
        for (int i = 0; i < 3; ++i) drawPicture(e.before[i], kExampleBeforeX[i], e.y);
        moveTextCursor(e.arrowRow, kExampleArrowCol);
        printLine("->");
        for (int i = 0; i < 3; ++i) drawPicture(e.after[i], kExampleAfterX[i], e.y);
    }
}

}  // namespace

// Band k covers y from 32k + 56 to 32k + 87, just round the panel of entry k: y = 100 gives 44 /
// 32, that is 1. Points above the entries give 0 or less.
int helpIndexBand(int y) { return floorDiv(y - 56, 32); }

int helpBarWord(int x, int y) {
    if (y < helpBarFrame(1).top) return 0;
    // Words are numbered from the right: x = 350 in the leftmost frame gives 8 - 4 = 4, x = 600 in
    // the rightmost gives 8 - 7 = 1. helpNavigationBar returns this number as its answer, so the
    // kHelp answer values must keep to it.
    const int a = 8 - floorDiv(x + 5, 80);
    return a >= 1 && a <= 4 ? a : 0;
}

int helpIndexPage() {
    clearScreen();
    moveTextCursor(3, 1);
    tabTo(34);
    printLine("Vorendal Help");
    platform::announce("Vorendal Help: the index of topics");
    drawPicture(8, 150, 20);
    drawPicture(8, 458, 20);
    moveTextCursor(5, 1);
    tabTo(30);
    printLine("Index");
    for (int k = 1; k <= 10; ++k) {
        moveTextCursor(5 + 2 * k, 1);
        tabTo(33);
        printLine(kIndexEntries[k - 1]);
        drawPanel(240, 32 * k + 57, 400, 32 * k + 84);
    }
    moveTextCursor(29, 1);
    tabTo(29);
    printText("Click on a topic for help.");
    drawPanel(1, 1, 638, 478);

    mouseShow();
    const std::string key = waitForInput();
    waitRelease();
    mouseHide();
    if (sessionEnding()) return kLeave;
    // A key counts with the band the pointer rests on, as a click does.
    const int band = helpIndexBand(mouseQuery(2));
    if (key == "\x1b" || band == kLeave) return kLeave;
    // Any other key opens topic 1, and so does a click above or below the entries. Only y is
    // looked at, so a click beside an entry counts as one on it.
    if (!key.empty() || band < 1 || band > 9) return 1;
    return band;
}

int helpNavigationBar() {
    moveTextCursor(kHelpBarRow, kHelpBarCol);
    printText("Index     Prev.     Next      Exit");
    for (int k = 1; k <= 4; ++k) {
        const HelpBarFrame f = helpBarFrame(k);
        drawPanel(f.left, f.top, f.right, f.bottom);
    }
    drawPanel(1, 1, 638, 478);
    mouseShow();
    // Stands for every key that has no case of its own below, so such a key turns to the next
    // topic.
    int answer = kHelpNext;
    for (;;) {
        const std::string key = waitForInput();
        if (sessionEnding()) {
            answer = kHelpExit;
            break;
        }
        // An empty key means that the mouse ended the wait.
        if (key.empty()) {
            // The position counts while the button is down; a press
            // elsewhere waits for the pointer to reach a word.
            const int y = mouseQuery(2);
            const int word = y >= helpBarFrame(1).top ? helpBarWord(mouseQuery(1), y) : 0;
            if (word != 0) {
                answer = word;
                break;
            }
            idlePass(false);
            continue;
        }
        // A one-character key is tested whole; a longer one is told by its last character.
        if (key.size() == 1) {
            if (key[0] == kEnter || key[0] == kCtrlC || key[0] == kEscape) answer = kHelpExit;
        } else if (key.back() == kLeft) {
            answer = kHelpPrev;
        } else if (key.back() == kUp) {
            answer = kHelpIndex;
        }
        break;
    }
    mouseHide();
    // Waits for the button to come up, so that one press does not also answer the page shown next.
    waitRelease();
    return answer;
}

void runHelpViewer() {
    HelpFile file;
    if (!openHelpFile(file)) {
        showMessage("VORENDAL.HLP file error.");
        return;
    }
    int page = 0;  // 0 the index
    while (!sessionEnding()) {
        if (page == 0) {
            page = helpIndexPage();
            if (page == kLeave) break;
            continue;
        }
        showTopic(file, page);
        const int answer = helpNavigationBar();
        if (answer == kHelpExit) break;
        // Topic 9 leads back to the index, so paging on runs through all topics and round again.
        if (answer == kHelpNext) page = page == kHelpTopicCount ? 0 : page + 1;
        else if (answer == kHelpPrev) page = page - 1;  // topic 1 goes to the index
        else page = 0;
    }
    closeHelpFile(file);
}

}  // namespace vorendal
