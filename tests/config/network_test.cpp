#include <QTest>

#include "config/async.h"
#include "config/network.h"
#include "support/fake_server.h"
#include "support/test_registry.h"

Q_DECLARE_METATYPE(RawServer::Step)

// Silence within a call: a stall ends it, a slow answer that keeps coming does not.
class NetworkTest : public QObject {
  Q_OBJECT

  int savedIdle_ = 0;
  // Silence of kIdleMs ends a call; the steady server below speaks every kStepMs, with room
  // to spare for a machine busy with other tests.
  static constexpr int kIdleMs = 600;
  static constexpr int kStepMs = 150;

 private Q_SLOTS:
  void init() {
    savedIdle_ = Network::idleTimeoutMs();
    Network::setIdleTimeoutMs(kIdleMs);
  }
  void cleanup() { Network::setIdleTimeoutMs(savedIdle_); }

  void silence_data() {
    QTest::addColumn<QList<RawServer::Step>>("steps");
    QTest::addColumn<bool>("answered");
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 13\r\n\r\n";
    QTest::newRow("never answers") << QList<RawServer::Step>{} << false;
    QTest::newRow("stalls in the body") << QList<RawServer::Step>{{0, head + "{\"a\":"}} << false;
    QTest::newRow("slow but steady")
        << QList<RawServer::Step>{{kStepMs, head}, {kStepMs, "{\"a\":"}, {kStepMs, "[1,2,"}, {kStepMs, "3]}"}} << true;
  }
  void silence() {
    QFETCH(QList<RawServer::Step>, steps);
    QFETCH(bool, answered);
    RawServer server(steps);
    const Network::Reply reply =
        awaitFuture(Network::send("GET", QNetworkRequest(QUrl(server.baseUrl() + "/x"))), 10000);
    QCOMPARE(reply.answered, answered);
    if (answered) {
      QCOMPARE(reply.body, QByteArray(R"({"a":[1,2,3]})"));
    } else {
      QCOMPARE(reply.error, QStringLiteral("timeout"));
      QVERIFY(reply.body.isEmpty());
    }
  }

  // An answer over the caller's limit fails as soon as that is known, whether the server
  // announces its size or just keeps sending; no part of it is given.
  void answerLimit_data() {
    QTest::addColumn<QString>("server");  // "fixed": Content-Length; "endless": no length, no end
    QTest::addColumn<int>("bodyBytes");
    QTest::addColumn<qint64>("limit");    // 0: the default options
    QTest::addColumn<bool>("answered");
    QTest::newRow("announced, one byte over") << "fixed" << 1001 << qint64(1000) << false;
    QTest::newRow("exactly the limit") << "fixed" << 1000 << qint64(1000) << true;
    QTest::newRow("endless body") << "endless" << 0 << qint64(1 << 20) << false;
    QTest::newRow("endless body, default limit") << "endless" << 0 << qint64(0) << false;
  }
  void answerLimit() {
    QFETCH(QString, server);
    QFETCH(int, bodyBytes);
    QFETCH(qint64, limit);
    QFETCH(bool, answered);
    FakeServer fixed;
    fixed.reply(QStringLiteral("/x"), 200, QByteArray(bodyBytes, 'a'));
    EndlessServer endless("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nConnection: close\r\n\r\n");
    const QString base = server == "fixed" ? fixed.baseUrl() : endless.baseUrl();
    Network::Options options;
    if (limit > 0) options.maxAnswerBytes = limit;
    const Network::Reply reply =
        awaitFuture(Network::send("GET", QNetworkRequest(QUrl(base + "/x")), {}, options), 20000);
    QCOMPARE(reply.answered, answered);
    QCOMPARE(reply.tooLarge, !answered);
    if (answered) {
      QCOMPARE(reply.body.size(), bodyBytes);
      return;
    }
    QVERIFY(reply.body.isEmpty());
    QVERIFY2(reply.error.contains(QStringLiteral("larger than")), qPrintable(reply.error));
    QVERIFY(!reply.timedOut);
    if (server == "endless") {
      const qint64 sentAtReply = endless.bytesSent();
      // Slow to notice on a busy machine.
      QVERIFY2(QTest::qWaitFor([&endless] { return endless.clientGone(); }, 20000), qPrintable(QStringLiteral("connection still open: %1 bytes sent at the reply, %2 now")
                                                    .arg(sentAtReply)
                                                    .arg(endless.bytesSent())));
    }
  }

  void headerValues_data() {
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << QByteArray("Bearer abc.def-ghi") << true;
    QTest::newRow("utf-8") << QByteArray("Cửa hàng") << true;
    QTest::newRow("CR LF") << QByteArray("a\r\nHost: b") << false;
    QTest::newRow("LF") << QByteArray("a\nb") << false;
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << false;
    QTest::newRow("DEL") << QByteArray("a\x7f") << false;
  }
  void headerValues() {
    QFETCH(QByteArray, value);
    QFETCH(bool, safe);
    QCOMPARE(Network::isSafeHeaderValue(value), safe);
  }
};

POS_TEST(NetworkTest)
#include "network_test.moc"
