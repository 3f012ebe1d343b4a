#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace quillnest::bench {

// The resident size of this process in megabytes (Linux; 0 elsewhere).
inline double residentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// One warm-up, then five measured runs of the program's path and its baseline, alternating; prints the
// medians and their ratio. restore, when given, runs untimed before every run, the warm-up too, so each
// starts from the same input.
inline void compare(const char* name, const std::function<void()>& restore,
                    const std::function<void()>& program, const std::function<void()>& baseline)
{
    const auto timed = [&restore](const std::function<void()>& step) {
        if (restore)
            restore();
        QElapsedTimer timer;
        timer.start();
        step();
        return double(timer.nsecsElapsed()) / 1e6;
    };
    timed(program);
    timed(baseline);
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int run = 0; run < 5; ++run) {
        ours.push_back(timed(program));
        theirs.push_back(timed(baseline));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(theirs.begin(), theirs.end());
    const double a = ours[2];
    const double b = theirs[2];
    std::printf("%s: %.2fx of baseline (%.1f ms vs %.1f ms)\n", name, b > 0 ? a / b : 0.0, a, b);
    std::fflush(stdout);
}

inline void compare(const char* name, const std::function<void()>& program,
                    const std::function<void()>& baseline)
{
    compare(name, {}, program, baseline);
}

inline void memory(const char* name, const std::function<void()>& step)
{
    const double before = residentMegabytes();
    step();
    std::printf("%s-memory: %.1f MB\n", name, residentMegabytes() - before);
    std::fflush(stdout);
}

} // namespace quillnest::bench
