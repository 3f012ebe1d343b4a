/*
 * Carries file lists between the program and the system clipboard as file URLs. Nothing is cached:
 * files() reads the clipboard afresh on each call, and its change signal is passed straight on as
 * changed().
 */
#include "platform/qt/QtClipboard.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QUrl>

namespace quillnest {

QtClipboard::QtClipboard(QObject* parent)
    : Clipboard(parent)
{
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &Clipboard::changed);
}

QStringList QtClipboard::files() const
{
    QStringList paths;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasUrls())
        return paths;
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        // Web addresses are skipped, so the result can be shorter than the URL list, or empty.
        if (url.isLocalFile())
            paths.append(QDir::toNativeSeparators(url.toLocalFile()));
    }
    return paths;
}

void QtClipboard::setFiles(const QStringList& paths)
{
    QList<QUrl> urls;
    QByteArray gnomeList("copy");
    for (const QString& path : paths) {
        const QUrl url = QUrl::fromLocalFile(QDir::fromNativeSeparators(path));
        urls.append(url);
        gnomeList += '\n' + url.toEncoded();
    }
    auto* data = new QMimeData;
    data->setUrls(urls);
    data->setText(paths.join(QLatin1Char('\n')));
    // GNOME's file managers paste files only from their own list.
    data->setData(QStringLiteral("x-special/gnome-copied-files"), gnomeList);
    // The clipboard takes ownership of data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
}

} // namespace quillnest
