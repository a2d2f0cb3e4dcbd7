// Replays the fuzz targets' seeds, and every input that once made one fail, through the same
// checks in every ordinary build, so that a fault the fuzzers found stays found.
#include "fuzz/fuzz_checks.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <utility>

class TstFuzzReplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void replay_data();
    void replay();

private:
    QTemporaryDir dir_;
    QString home_;
};

void TstFuzzReplay::initTestCase()
{
    // The command scripts name files of a directory of their own, as under the fuzzer.
    QVERIFY(dir_.isValid());
    home_ = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    QVERIFY(fuzzcheck::prepareMciDirectory());
}

void TstFuzzReplay::cleanupTestCase()
{
    QDir::setCurrent(home_);
}

void TstFuzzReplay::replay_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("path");
    int inputs = 0;
    for (const QString& target : {QStringLiteral("hiscore"), QStringLiteral("wave"), QStringLiteral("mci"),
                                  QStringLiteral("record")}) {
        const std::pair<QString, QString> roots[] = {
            {QStringLiteral("seed "), QStringLiteral(FUZZ_SEEDS "/")},
            {QStringLiteral("failed once "), QStringLiteral(HARDENING_FIXTURES "/fuzz/")}};
        for (const auto& [kind, root] : roots) {
            QDirIterator it(root + target, QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                QTest::newRow(qPrintable(kind + QDir(root).relativeFilePath(path))) << target << path;
                ++inputs;
            }
        }
    }
    QVERIFY(inputs > 0);
}

void TstFuzzReplay::replay()
{
    // Every seed and every input kept from a failed fuzz run passes its target's checks.
    QFETCH(QString, target);
    QFETCH(QString, path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const char* fault = target == u"hiscore" ? fuzzcheck::hiScoreBytes(bytes)
        : target == u"wave"                  ? fuzzcheck::waveBytes(bytes)
        : target == u"record"                ? fuzzcheck::recordBytes(bytes)
                                             : fuzzcheck::mciScript(bytes);
    QVERIFY2(!fault, fault);
}

QTEST_GUILESS_MAIN(TstFuzzReplay)
#include "tst_fuzz_replay.moc"
