// The sort of the table by time: the quicksort over entries lo..hi and its partition step.
#include "hiscore/hiscore.h"

#include <QTest>

#include <algorithm>

namespace {

void setTimes(const QStringList& times)
{
    HiScore = {};
    for (int i = 0; i < times.size(); ++i)
        HiScore[i] = {QStringLiteral("P%1").arg(i), times[i]};
}

QStringList times(int lo, int hi)
{
    QStringList out;
    for (int i = lo; i <= hi; ++i)
        out << HiScore[i].Time;
    return out;
}

QStringList rows()
{
    QStringList out;
    for (const HiScoreEntry& e : HiScore)
        out << e.Name + u'|' + e.Time;
    return out;
}

} // namespace

class TstHiScoreSort : public QObject {
    Q_OBJECT
private slots:
    void sort_data();
    void sort();
    void sortsOnlyTheRangeGiven();
    void splitPlacesThePivot();
};

void TstHiScoreSort::sort_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("sorted");
    QTest::newRow("four with a tie") << QStringList{"03:10", "01:59", "10:00", "01:59"}
                                     << QStringList{"01:59", "01:59", "03:10", "10:00"};
    QTest::newRow("empty times first")
        << QStringList{"05:00", "", "01:00", "", "09:59", "00:30", "", "02:00", "02:00", ""}
        << QStringList{"", "", "", "", "00:30", "01:00", "02:00", "02:00", "05:00", "09:59"};
    QTest::newRow("reversed") << QStringList{"19:00", "18:00", "17:00", "16:00", "15:00",
                                             "14:00", "13:00", "12:00", "11:00", "10:00"}
                              << QStringList{"10:00", "11:00", "12:00", "13:00", "14:00",
                                             "15:00", "16:00", "17:00", "18:00", "19:00"};
    QTest::newRow("all equal") << QStringList(10, "04:04") << QStringList(10, "04:04");
    QTest::newRow("new entry at the end") << QStringList{"01:00", "02:00", "03:00", "04:00", "05:00",
                                                         "06:00", "07:00", "08:00", "09:00", "00:59"}
                                          << QStringList{"00:59", "01:00", "02:00", "03:00", "04:00",
                                                         "05:00", "06:00", "07:00", "08:00", "09:00"};
}

void TstHiScoreSort::sort()
{
    // SortHiScore(0, 9) orders the table by Time as text, ascending, and each name travels
    // with its time.
    QFETCH(QStringList, input);
    QFETCH(QStringList, sorted);
    while (input.size() < kHiScoreEntries) {
        input << QString();
        sorted.prepend(QString());
    }
    setTimes(input);
    QStringList before = rows();
    SortHiScore(0, kHiScoreEntries - 1);
    QCOMPARE(times(0, kHiScoreEntries - 1), sorted);
    QStringList after = rows();
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    QCOMPARE(after, before);
}

void TstHiScoreSort::sortsOnlyTheRangeGiven()
{
    // Entries outside lo..hi stay where they are.
    setTimes({"09:00", "03:10", "01:59", "10:00", "01:59", "00:01"});
    SortHiScore(1, 4);
    QCOMPARE(times(0, 5), (QStringList{"09:00", "01:59", "01:59", "03:10", "10:00", "00:01"}));
    QCOMPARE(HiScore[0].Name, QStringLiteral("P0"));
    QCOMPARE(HiScore[5].Name, QStringLiteral("P5"));
}

void TstHiScoreSort::splitPlacesThePivot()
{
    // The partition puts entry lo's time at p, nothing greater before it and nothing less or
    // equal after it, following the pivot rule exactly.
    setTimes({"03:00", "05:00", "01:00", "03:00", "00:10", "09:00", "02:00"});
    int p = -1;
    SplitHiScore(0, p, 6);
    // One swap (05:00 with 02:00), then i and j meet at 4, where the pivot lands.
    QCOMPARE(p, 4);
    QCOMPARE(times(0, 6), (QStringList{"00:10", "02:00", "01:00", "03:00", "03:00", "09:00",
                                       "05:00"}));
    QCOMPARE(HiScore[p].Name, QStringLiteral("P0"));
}

QTEST_GUILESS_MAIN(TstHiScoreSort)
#include "tst_hiscore_sort.moc"
