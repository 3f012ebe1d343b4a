#pragma once

#include <QDateTime>
#include <QLatin1String>
#include <QString>

namespace quillnest {

struct AppContext;
class CategoryTreeModel;

// Makes the keys of new categories. A key is the year as one letter (year - 1943: S in 2026), a random
// number from 1 to 10000 as "0000", the time as "MMddHHmmss", a second such number and "_": 20 to 22
// characters. One object lives for the whole run (the session holds it), so the generator is seeded once.
class CategoryKeys
{
public:
    // The time part of a key, month to second on a 24-hour clock.
    static constexpr QLatin1String kTimePattern{"MMddHHmmss"};
    // How many keys are tried before giving up on one the tree does not hold yet.
    static constexpr int kAttempts = 16;

    // A key that `tree` does not hold yet. Seeds the generator from the clock on the first call of the run.
    // Past kAttempts keys that the tree holds, shows "GetNextKey_Error" with the error number as its text
    // (OK button, no icon) and returns empty text, which the callers take as a failed add.
    QString GetNextKey(const AppContext& ctx, const CategoryTreeModel& tree);

    bool isSeeded() const { return m_seeded; }

    // The key of the given time and the two values of the generator in [0, 1).
    static QString keyOf(const QDateTime& when, double first, double second);
    // A value of the generator as the key's number: the whole part of r * 10000 + 1 in single precision,
    // kept within 1 to 10000.
    static int randomPart(double r);

private:
    bool m_seeded = false;
};

} // namespace quillnest
