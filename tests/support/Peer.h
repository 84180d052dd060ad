#pragma once
// Runs ledger_peer, another instance of the program on the ledger file of
// a test, in the given directory, with the file system the test named for
// the folder (store/TestHooks.h), so that both programs choose alike.
#include "store/TestHooks.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QtTest>

namespace testing {

class Peer {
public:
    Peer(const QString& dir, const QStringList& arguments)
    {
        process_.setWorkingDirectory(dir);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        const QString named = QStringLiteral("LEDGER_TEST_FILE_SYSTEM");
        if (const auto type = store::testing::namedFileSystemType())
            environment.insert(named, QStringLiteral("0x") + QString::number(*type, 16));
        else
            environment.remove(named);
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(LEDGER_PEER), arguments);
    }
    ~Peer()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Waits until the peer holds what it holds; false if it ended instead.
    bool waitReady()
    {
        while (!output_.contains("ready\n")) {
            if (!process_.waitForReadyRead(30000)) {
                output_ += process_.readAll();
                return output_.contains("ready\n");
            }
            output_ += process_.readAll();
        }
        return true;
    }
    void send(const QByteArray& line)
    {
        process_.write(line + '\n');
        process_.waitForBytesWritten();
    }
    // Lets the peer end (or start its work and end) and waits for its end.
    int finish()
    {
        send("go");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(120000))
            return -1;
        output_ += process_.readAll();
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }
    void kill()
    {
        process_.kill();
        process_.waitForFinished();
    }
    // What the peer printed besides "ready" and its time: its messages and
    // failures.
    QString output() const
    {
        QStringList lines = QString::fromUtf8(output_).split('\n', Qt::SkipEmptyParts);
        lines.removeIf([](const QString& l) { return l == "ready" || l.startsWith("elapsed "); });
        return lines.join('\n');
    }
    // Milliseconds its work took, when it printed them.
    int elapsed() const
    {
        const int at = output_.indexOf("elapsed ");
        return at < 0 ? -1 : output_.mid(at + 8).trimmed().toInt();
    }

private:
    QProcess process_;
    QByteArray output_;
};

}  // namespace testing
