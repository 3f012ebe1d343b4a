#pragma once

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace quillnest::test {

// Stands in for the desktop's file manager (org.freedesktop.FileManager1) on a bus of the test's own: it
// takes ShowItems and ShowItemProperties and answers them, refuses them, or never answers at all, as a hung
// manager or one the bus cannot start does. It is served by the test's own event loop, so it sees a request
// only while the program lets that loop run.
class FakeFileManagerService : public QDBusVirtualObject
{
public:
    enum Answer
    {
        Accepts,
        Refuses,
        Silent
    };
    struct Request
    {
        QString method;
        QStringList uris;
    };

    static QString serviceName() { return QStringLiteral("org.freedesktop.FileManager1"); }
    static QString objectPath() { return QStringLiteral("/org/freedesktop/FileManager1"); }

    FakeFileManagerService(QDBusConnection bus, Answer answer)
        : m_bus(std::move(bus))
        , m_answer(answer)
    {}
    ~FakeFileManagerService() override
    {
        if (m_registered) {
            m_bus.unregisterService(serviceName());
            m_bus.unregisterObject(objectPath());
        }
    }

    // Takes the manager's name on the bus; false when that failed.
    bool start()
    {
        m_registered =
            m_bus.registerVirtualObject(objectPath(), this) && m_bus.registerService(serviceName());
        return m_registered;
    }

    const QList<Request>& requests() const { return m_requests; }

    QString introspect(const QString&) const override
    {
        return QStringLiteral("<interface name=\"org.freedesktop.FileManager1\">"
                              "<method name=\"ShowItems\"><arg type=\"as\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/></method>"
                              "<method name=\"ShowItemProperties\"><arg type=\"as\" direction=\"in\"/>"
                              "<arg type=\"s\" direction=\"in\"/></method></interface>");
    }

    // The name of a call the service answers in the order it takes requests: once its answer is back, every
    // request a connection sent before it has been taken.
    static QString syncInterface() { return QStringLiteral("org.quillnest.TestSync"); }
    static QString syncMethod() { return QStringLiteral("Sync"); }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() == syncInterface() && message.member() == syncMethod()) {
            connection.send(message.createReply());
            return true;
        }
        if (message.interface() != serviceName() || (message.member() != QLatin1String("ShowItems") &&
                                                     message.member() != QLatin1String("ShowItemProperties")))
            return false;
        const QList<QVariant> arguments = message.arguments();
        m_requests.append({message.member(), arguments.value(0).toStringList()});
        if (m_answer == Accepts)
            connection.send(message.createReply());
        else if (m_answer == Refuses)
            connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("no such window")));
        return true;
    }

private:
    QDBusConnection m_bus;
    Answer m_answer;
    bool m_registered = false;
    QList<Request> m_requests;
};

} // namespace quillnest::test
