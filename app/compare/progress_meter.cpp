/*
 * Draws one progress line that is rewritten in place with a carriage return; it stays silent for
 * the first second, then redraws at most every 200 ms. Finish blanks the line, and the destructor
 * calls Finish, so the terminal is left clean. A clock, when one is given, replaces steady_clock.
 */
#include "app/compare/progress_meter.h"

namespace korvane {

namespace {

constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kEvery = std::chrono::milliseconds(200);

} // namespace

TProgressMeter::TProgressMeter(std::FILE* out, bool shown, Clock clock)
    : FOut(out), FShown(shown), FClock(std::move(clock)) {
    FStart = Now();
    FLast = FStart;
}

TProgressMeter::~TProgressMeter() {
    Finish();
}

std::chrono::steady_clock::time_point TProgressMeter::Now() const {
    return FClock ? FClock() : std::chrono::steady_clock::now();
}

void TProgressMeter::Update(const char* what, int64_t done, int64_t total) {
    if (!FShown) {
        return;
    }
    const auto now = Now();
    // The one-second quiet period gates the first line; once a line is on screen (FWidth nonzero),
    // redraws are also throttled to kEvery.
    if (now - FStart < kQuietFor || (FWidth != 0 && now - FLast < kEvery)) {
        return;
    }
    FLast = now;
    char line[96];
    int n;
    if (total > 0) {
        // Clamped so that a done past total reads 100: done 3 of total 2 gives 100, not 150.
        const int64_t percent = done >= total ? 100 : done * 100 / total;
        n = std::snprintf(line, sizeof line, "korvane: %s, %lld%%", what,
                          static_cast<long long>(percent));
    } else {
        n = std::snprintf(line, sizeof line, "korvane: %s", what);
    }
    const size_t width = n > 0 ? static_cast<size_t>(n) : 0;
    // Blanks over what a longer earlier line left.
    std::fprintf(FOut, "\r%s%*s", line, static_cast<int>(FWidth > width ? FWidth - width : 0), "");
    std::fflush(FOut);
    // Keeps the widest line drawn so far, so later padding and Finish cover all of it.
    FWidth = std::max(FWidth, width);
}

void TProgressMeter::Finish() {
    if (FWidth == 0) {
        return;
    }
    std::fprintf(FOut, "\r%*s\r", static_cast<int>(FWidth), "");
    std::fflush(FOut);
    FWidth = 0;
}

} // namespace korvane
