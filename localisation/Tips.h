#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace quillnest {

class RandomSource;

// The tip window's tips: the lines of the tips file, in file order and numbered from 1, and the number of
// the one shown. Tips are read again each time a window loads them; nothing is written.
class Tips
{
public:
    // Every line is one tip, empty lines included; a line ends at CR, LF or CRLF. A final line end starts
    // no further tip, so a file that ends with one has no empty tip at its end. The text is UTF-8.
    static QStringList parse(const QByteArray& bytes);
    // The tip number for a random value in [0, 1): each of 1 to count equally likely; 0 without tips.
    static int pick(double random, int count);

    // Reads the tips file and picks a first tip. False for an empty name and for a file that is missing or
    // cannot be read; the tips held stay as they were then.
    bool LoadTips(const QString& file, RandomSource& random);
    // Picks a tip at random; the same tip may come twice in a row. Without tips nothing changes.
    void next(RandomSource& random);

    const QStringList& tips() const { return m_tips; }
    // The number of the tip shown, 1 to tips().size(); 0 before any was picked.
    int CurrentTip() const { return m_current; }
    QString currentText() const;

private:
    QStringList m_tips;
    int m_current = 0;
};

} // namespace quillnest
