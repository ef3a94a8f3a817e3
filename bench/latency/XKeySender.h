// Keys sent to the first SDL window through the X server, from a thread on a connection
// of its own: a press and release, then a wait until the window shows the reaction, the
// next press 2 to 3 frames later at a random moment. The latencies are in frames.
#pragma once

#include <memory>
#include <vector>

class XKeySender {
  public:
    XKeySender(int presses, int periodMs);
    ~XKeySender();
    XKeySender(const XKeySender&) = delete;
    XKeySender& operator=(const XKeySender&) = delete;

    // Starts sending to the first SDL window; false when it has no X window.
    bool start();
    // The window has handed on a picture that is white or not.
    void shown(bool white);
    // Enough presses were seen, or a press never showed.
    bool done() const;
    bool failed() const;
    std::vector<double> latencies() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
