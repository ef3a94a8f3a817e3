// The process seam: a platform's way to run another program to its end (the archive tool
// that repacks a watched game). A platform without one cannot run programs, and says so.
#pragma once

#include <string>
#include <vector>

class ProcessStart {
  public:
    struct Outcome {
        bool ran = false;        // The program could be started and waited for.
        bool succeeded = false;  // It exited with status 0.
        std::string errors;      // What it wrote on its error output.
    };

    virtual ~ProcessStart() = default;
    // Runs `args` (args[0] found on PATH when it has no '/'), its standard output
    // dropped, and waits for it.
    virtual Outcome run(const std::vector<std::string>& args) = 0;
};
