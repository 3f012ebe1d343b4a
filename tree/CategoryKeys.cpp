/*
 * Builds a category key from the clock and two random values, and draws again while the tree
 * already holds the result. GetNextKey supplies the inputs and checks the tree; the other
 * functions only compute. Empty text means failure, whether the clock or generator is missing or
 * each attempt collided.
 */
#include "tree/CategoryKeys.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "platform/RandomSource.h"
#include "startup/AppContext.h"
#include "tree/CategoryTreeModel.h"

#include <algorithm>
#include <cmath>

namespace quillnest {

namespace {

constexpr int kFirstYear = 1943;
constexpr float kRandomRange = 10000.0f;

QString numberText(int number)
{
    // Four is a minimum width: 7 becomes 0007, but 10000 keeps five digits, so key length varies.
    return QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
}

} // namespace

int CategoryKeys::randomPart(double r)
{
    // The key's numbers have always been made in single precision; a value just below 1 rounds up to 1 there
    // and would give 10001.
    const float scaled = float(r) * kRandomRange + 1.0f;
    // An r of 0 gives 1 and 0.5 gives 5001.
    return std::clamp(int(std::floor(scaled)), 1, int(kRandomRange));
}

QString CategoryKeys::keyOf(const QDateTime& when, double first, double second)
{
    // For 5 March 2026, 14:07:09, with values 0 and 0.5, the key is S000103051407095001_.
    return QChar(char16_t(when.date().year() - kFirstYear)) + numberText(randomPart(first)) +
           when.toString(kTimePattern) + numberText(randomPart(second)) + QLatin1Char('_');
}

QString CategoryKeys::GetNextKey(const AppContext& ctx, const CategoryTreeModel& tree)
{
    Clock* clock = ctx.platform.clock;
    RandomSource* random = ctx.platform.random;
    if (clock != nullptr && random != nullptr) {
        if (!m_seeded) {
            random->seed(quint64(clock->now().toMSecsSinceEpoch()));
            m_seeded = true;
        }
        for (int attempt = 0; attempt < kAttempts; ++attempt) {
            const QDateTime now = clock->now();
            // Separate statements fix the order in which the two values are drawn.
            const double first = random->next();
            const double second = random->next();
            QString key = keyOf(now, first, second);
            if (!tree.containsKey(key))
                return key;
        }
    }
    if (ctx.platform.messageBox != nullptr) {
        ctx.platform.messageBox->show(QString::number(Error::invalidArgument().number()), MessageBox::OkOnly,
                                      QStringLiteral("GetNextKey_Error"));
    }
    return {};
}

} // namespace quillnest
