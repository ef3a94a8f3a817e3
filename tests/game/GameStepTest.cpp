// The message loop driven one step at a time, as a browser's frame callback drives it:
// input comes before the frame, an inactive window gets no frame, the frame limit ends
// the loop, and a window that cannot be created fails the start.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"

namespace {
// A window whose activity and pending input the test sets between steps.
class SteppedWindow : public Window {
  public:
    bool createWorks = true;
    bool active = true;
    std::vector<InputEvent> pending;

    bool create(const std::string&, int, int, int) override { return createWorks; }
    void pollEvents(const std::function<void(const InputEvent&)>& deliver) override {
        for (const InputEvent& e : pending) deliver(e);
        pending.clear();
    }
    bool isActive() override { return active; }
    void present(const Surface&) override {}
    void destroy() override {}
};

class RecordingGame : public Game {
  public:
    std::vector<std::string> seen;

  protected:
    void onFrame() override { seen.push_back("frame " + std::to_string(frameNumber())); }
    void onKeyDown(int key) override { seen.push_back("key " + std::to_string(key)); }
    void onEnd() override { seen.push_back("end"); }
};

InputEvent keyDown(int key) {
    InputEvent e{};
    e.kind = InputEvent::Kind::KeyDown;
    e.key = key;
    return e;
}
}  // namespace

TEST(GameStep, InputBeforeFrameInactiveSkipsAndLimitEnds) {
    SteppedWindow window;
    RecordingGame game;
    game.setFrameLimit(2);
    ASSERT_EQ(game.start(window), 0);
    window.pending.push_back(keyDown(65));
    EXPECT_TRUE(game.step());
    window.active = false;
    window.pending.push_back(keyDown(66));
    EXPECT_TRUE(game.step());  // Input still arrives; no frame.
    window.active = true;
    EXPECT_FALSE(game.step());  // The second frame reaches the limit.
    EXPECT_FALSE(game.running());
    EXPECT_FALSE(game.step());
    EXPECT_EQ(game.finish(), 0);
    EXPECT_EQ(game.seen,
              (std::vector<std::string>{"key 65", "frame 1", "key 66", "frame 2", "end"}));
}

TEST(GameStep, CloseEndsTheLoopWithoutAFrame) {
    SteppedWindow window;
    RecordingGame game;
    ASSERT_EQ(game.start(window), 0);
    InputEvent close{};
    close.kind = InputEvent::Kind::Close;
    window.pending.push_back(close);
    EXPECT_FALSE(game.step());
    EXPECT_EQ(game.seen, (std::vector<std::string>{"end"}));
}

TEST(GameStep, WindowThatCannotBeCreatedFailsTheStart) {
    SteppedWindow window;
    window.createWorks = false;
    RecordingGame game;
    EXPECT_EQ(game.start(window), 255);
    EXPECT_FALSE(game.step());
}
