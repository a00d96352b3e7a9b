// Progress of a long silent comparison, shown on a terminal only: a line on
// stderr rewritten in place, appearing once the work has taken a second.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

namespace korvane {

class TProgressMeter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Shows nothing unless shown is true (the caller asks isatty).
    TProgressMeter(std::FILE* out, bool shown, Clock clock = {});
    ~TProgressMeter();
    TProgressMeter(const TProgressMeter&) = delete;
    TProgressMeter& operator=(const TProgressMeter&) = delete;

    // What is being done ("comparing") and how far, of total (total 0: unknown).
    void Update(const char* what, int64_t done, int64_t total);
    // Wipes the line, if one was shown.
    void Finish();

private:
    std::chrono::steady_clock::time_point Now() const;

    std::FILE* FOut;
    bool FShown;
    Clock FClock;
    std::chrono::steady_clock::time_point FStart, FLast;
    size_t FWidth = 0;
};

} // namespace korvane
