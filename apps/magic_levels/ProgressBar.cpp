/*
 * Shows the progress of named phases, one at a time. A new phase or the destructor ends an
 * unfinished terminal line, so later output starts on a fresh one.
 */
#include "ProgressBar.h"

#include <unistd.h>

namespace {

constexpr int BarWidth = 30;

}  // namespace

ProgressBar::ProgressBar(std::FILE* stream)
    : _stream(stream), _terminal(isatty(fileno(stream)) != 0) {}

ProgressBar::~ProgressBar() {
    Finish();
}

void ProgressBar::Update(std::string_view phase, int done, int total) {
    if (phase != _phase) {
        Finish();
        _phase = std::string(phase);
    }
    _open = true;
    if (_terminal) {
        // Integer division rounds down: 7 of 20 fills 10 of the 30 places. A total of 0 draws a
        // full bar instead of dividing by zero.
        const int filled = total > 0 ? done * BarWidth / total : BarWidth;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(BarWidth - filled), '.');
        std::fprintf(_stream, "\r%-16s [%s] %d/%d", _phase.c_str(), bar.c_str(), done, total);
        std::fflush(_stream);
    } else if (done == total) {
        std::fprintf(_stream, "%s: %d/%d\n", _phase.c_str(), done, total);
        _open = false;
    }
}

void ProgressBar::Finish() {
    if (_open && _terminal) {
        std::fputc('\n', _stream);
    }
    _open = false;
}
