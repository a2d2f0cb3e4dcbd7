// The random piece draw, reseeded from a clock that may not move between draws.
#include "runtime/randomdraw.h"

#include "../support/fakes.h"

#include <QTest>

#include <set>

class TstRandomDraw : public QObject {
    Q_OBJECT
private slots:
    void secretIsFourDifferentPiecesWhenTheClockStandsStill();
    void drawsCoverAllPiecesEvenly();
};

void TstRandomDraw::secretIsFourDifferentPiecesWhenTheClockStandsStill()
{
    // Draws within one clock reading still differ, so the secret's redraw loop ends.
    FixedClock clock;
    RandomDraw draw(clock);
    for (int game = 0; game < 500; ++game) {
        const auto secret = drawSecret(draw);
        const std::set<int> distinct(secret.begin(), secret.end());
        QCOMPARE(distinct.size(), size_t{4});
        for (int p : secret)
            QVERIFY(p >= 0 && p <= 7);
    }
}

void TstRandomDraw::drawsCoverAllPiecesEvenly()
{
    // 10,000 draws on a still clock give every piece between 9 % and 16 % of the draws.
    FixedClock clock;
    RandomDraw draw(clock);
    std::array<int, 8> counts{};
    for (int i = 0; i < 10000; ++i) {
        const int p = draw.piece();
        QVERIFY(p >= 0 && p <= 7);
        ++counts[p];
    }
    for (int p = 0; p < 8; ++p) {
        QVERIFY2(counts[p] >= 900 && counts[p] <= 1600,
                 qPrintable(QStringLiteral("piece %1 drawn %2 times").arg(p).arg(counts[p])));
    }
}

QTEST_APPLESS_MAIN(TstRandomDraw)
#include "tst_randomdraw.moc"
