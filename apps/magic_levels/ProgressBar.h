#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A progress bar on a terminal: redrawn in place when the stream is a terminal, otherwise one
// line per finished phase so that a log stays short.
class ProgressBar {
public:
    explicit ProgressBar(std::FILE* stream);
    ~ProgressBar();

    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Update(std::string_view phase, int done, int total);

private:
    void Finish();

    std::FILE* _stream;
    bool _terminal;
    std::string _phase;
    bool _open = false;
};
