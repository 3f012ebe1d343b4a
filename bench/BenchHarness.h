#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>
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

// A field of /proc/self/status in megabytes ("VmHWM", "VmRSS"; 0 where there is none).
inline double statusMegabytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return 0;
}

// The highest resident size of this process so far, in megabytes.
inline double peakMegabytes()
{
    return statusMegabytes("VmHWM");
}

// Starts the peak over from the present resident size (Linux 4.0 and later), so a benchmark can report the
// peak of one phase.
inline void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The item counts every benchmark runs at: 100,000 and 1,000,000, or the comma-separated counts of
// QUILLNEST_BENCH_SIZES (a quick run: QUILLNEST_BENCH_SIZES=100000).
inline std::vector<int> sizes()
{
    const QByteArray given = qgetenv("QUILLNEST_BENCH_SIZES");
    if (given.isEmpty())
        return {100000, 1000000};
    std::vector<int> counts;
    for (const QByteArray& part : given.split(',')) {
        bool ok = false;
        const int count = part.trimmed().toInt(&ok);
        if (ok && count > 0)
            counts.push_back(count);
    }
    return counts;
}

// "100k", "1M": a count as the benchmarks' names carry it.
inline QByteArray sizeName(int count)
{
    if (count % 1000000 == 0)
        return QByteArray::number(count / 1000000) + 'M';
    if (count % 1000 == 0)
        return QByteArray::number(count / 1000) + 'k';
    return QByteArray::number(count);
}

// Measures how long the event loop goes without running a 5 ms timer while a step runs: the longest gap is
// how long the window would have stood frozen. Needs a QCoreApplication; the step must be one that lets
// events run (a gap then shows where it did not), or the whole step counts as one gap.
class EventLoopGapProbe : public QObject
{
public:
    EventLoopGapProbe()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest gap in milliseconds since start(), the time from the last tick to now included.
    double stop()
    {
        tick();
        m_timer.stop();
        return m_longest;
    }
    double longest() const { return m_longest; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, double(now - m_last) / 1e6);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_longest = 0;
};

// The medians of one comparison, in milliseconds.
struct Medians
{
    double program = 0;
    double baseline = 0;
    double ratio() const { return baseline > 0 ? program / baseline : 0.0; }
};

// One warm-up, then five measured runs of the program's path and its baseline, alternating; prints the
// medians and their ratio. restore, when given, runs untimed before every run, the warm-up too, so each
// starts from the same input.
inline Medians compare(const char* name, const std::function<void()>& restore,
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
    return {a, b};
}

inline Medians compare(const char* name, const std::function<void()>& program,
                       const std::function<void()>& baseline)
{
    return compare(name, {}, program, baseline);
}

// Prints the rise of the resident size around the step, and returns it in megabytes.
inline double memory(const char* name, const std::function<void()>& step)
{
    const double before = residentMegabytes();
    step();
    const double rise = residentMegabytes() - before;
    std::printf("%s-memory: %.1f MB\n", name, rise);
    std::fflush(stdout);
    return rise;
}

// Prints a figure that is not a comparison: "<name>: <value> <unit>".
// A fresh copy of a catalog, writable as the working catalog is: what every run of a command starts from.
inline void freshCopy(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

inline void report(const char* name, double value, const char* unit)
{
    std::printf("%s: %.2f %s\n", name, value, unit);
    std::fflush(stdout);
}

// Prints the machine's load averages as the benchmark starts (/proc/loadavg), so a figure taken on a busy
// machine says so.
inline void printLoad(const char* benchmark)
{
    QFile load(QStringLiteral("/proc/loadavg"));
    const QByteArray text = load.open(QIODevice::ReadOnly) ? load.readAll().trimmed() : QByteArray("unknown");
    std::printf("%s-machine-load: %s\n", benchmark, text.constData());
    std::fflush(stdout);
}

} // namespace quillnest::bench
