#pragma once
// The dialogs of a benchmark: a message is written to stderr (the first few
// of them) and answered with one fixed button; waits show nothing.

#include "app/Services.h"

#include <cstdio>

namespace bench {

struct QuietDialogs final : app::Dialogs {
    explicit QuietDialogs(int answer, int shown = 1000) : answer(answer), shown(shown) {}
    int ShowMessageDialog(int, const QString& caption, const QString& text, int, int, const QStringList&) override {
        if (++messages <= shown) std::fprintf(stderr, "message: %s: %s\n", qPrintable(caption), qPrintable(text));
        return answer;
    }
    void BeginWait(const QString&) override {}
    void SetWaitText(const QString&) override {}
    void EndWait() override {}
    int answer;
    int shown;
    int messages = 0;
};

} // namespace bench
