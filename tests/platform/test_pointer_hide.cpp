// The pointer's hide counter as every machine keeps it: what the game
// asks for, and when a window shows it.
#include <gtest/gtest.h>

#include "platform/pointer_hide.h"

namespace platform {
namespace {

// Takes a PointerHide through scripted hides, shows and event-loop passes, with the time of each
// step written in the table instead of read from a clock. Each table starts on a fresh counter.
// What is wanted follows the hides and shows at once, while the screen follows only in a busy or
// idle pass.
enum class Op { Hide, Show, Busy, Idle };

struct Step {
    Op op;
    double ms;
    bool visible;      // pointerWanted afterwards
    bool changeDue;    // Busy and Idle: whether the screen changes now
    bool shown;        // what the screen shows afterwards
};

void play(const char* name, std::initializer_list<Step> steps) {
    PointerHide h;
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << name << ", step " << i++);
        // Stays false for hides and shows, so their rows must give changeDue as false.
        bool due = false;
        switch (s.op) {
            case Op::Hide: hidePointer(h, s.ms); break;
            case Op::Show: showPointer(h, s.ms); break;
            // play never sets h.shown, so the pass that is due must flip it and report true just
            // once: Busy at 120 gives true, at 200 false.
            case Op::Busy: due = pointerChangeDue(h, s.ms, false); break;
            case Op::Idle: due = pointerChangeDue(h, s.ms, true); break;
        }
        EXPECT_EQ(pointerWanted(h), s.visible);
        EXPECT_EQ(due, s.changeDue);
        EXPECT_EQ(h.shown, s.shown);
    }
}

TEST(PointerHide, CountsHidesAndShowsNeverAboveZero) {
    play("nested", {{Op::Hide, 0, false, false, true},
                    {Op::Hide, 0, false, false, true},
                    {Op::Show, 0, false, false, true},
                    {Op::Show, 0, true, false, true}});
    // If the extra shows were counted, the one hide after them would leave the pointer wanted.
    play("a show too many is lost", {{Op::Show, 0, true, false, true},
                                     {Op::Show, 0, true, false, true},
                                     {Op::Hide, 0, false, false, true}});
}

// A busy pass waits 20 ms: a hide at 100 is not due at 119 but is at 120. In the nested rows the
// show at 160 leaves one hide open, so the wait runs from 170 to 190.
TEST(PointerHide, BusyLoopsWaitForAChangeToStand) {
    play("busy, then settled", {{Op::Hide, 100, false, false, true},
                                {Op::Busy, 119, false, false, true},
                                {Op::Busy, 120, false, true, false},
                                {Op::Busy, 200, false, false, false}});
    play("an idle pass at once", {{Op::Hide, 100, false, false, true},
                                  {Op::Idle, 100, false, true, false}});
    // Wanted and shown agree again before the first pass, so nothing is due however late it comes.
    play("undone before it showed", {{Op::Hide, 100, false, false, true},
                                     {Op::Show, 105, true, false, true},
                                     {Op::Busy, 500, true, false, true}});
    // Only coming to 0 or leaving it starts the wait afresh.
    play("nested hides", {{Op::Hide, 100, false, false, true},
                          {Op::Idle, 100, false, true, false},
                          {Op::Hide, 150, false, false, false},
                          {Op::Show, 160, false, false, false},
                          {Op::Show, 170, true, false, false},
                          {Op::Busy, 189, true, false, false},
                          {Op::Busy, 190, true, true, true}});
}

}  // namespace
}  // namespace platform
