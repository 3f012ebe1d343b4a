#include "platform/QtRandomSource.h"

#include <QRandomGenerator>

namespace quillnest {

QtRandomSource::QtRandomSource()
    : m_engine(QRandomGenerator::system()->generate64())
{}

void QtRandomSource::seed(quint64 value)
{
    m_engine.seed(value);
}

double QtRandomSource::next()
{
    // The top 53 bits fill a double's mantissa exactly; std::generate_canonical may round up to 1.0.
    return double(m_engine() >> 11) * 0x1.0p-53;
}

} // namespace quillnest
