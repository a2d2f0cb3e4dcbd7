// The review window: its rows at their places, their accessible texts and keys, and its show.
#include "game/review.h"

#include "hiscore/form2.h"
#include "rules/texts.h"
#include "runtime/accessible.h"
#include "runtime/colours.h"
#include "runtime/dialogs.h"
#include "runtime/label.h"
#include "runtime/listrow.h"
#include "runtime/picturebox.h"
#include "runtime/resources.h"
#include "runtime/twips.h"

#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// In twips, as the other windows: a line of headings, then the rows 690 apart in the frame,
// room for eight.
constexpr int kHeadingY = 270;
constexpr int kRowX = 90;
constexpr int kRowY = 525;
constexpr int kRowStep = 690;
constexpr int kRowWidth = 9420;
constexpr int kRowHeight = 660;
// Within a row: a column of 690 for each piece, its picture over its name; the pegs 180 apart
// as on the board; then the counts; then the best guess, its pieces as the line's own.
constexpr int kPieceX = 360;
constexpr int kPieceStep = 690;
constexpr int kPieceSize = 420;
constexpr int kPegX = 3180;
constexpr int kPegStep = 180;
constexpr int kPegSize = 135;
constexpr int kTextX = 3960;
constexpr int kTryX = 6600;
// A line stands between a row's own part and its best guess.
constexpr int kDividerX = 6510;
constexpr int kTryWidth = kPieceStep * kCells;

// A row is one item of a list to assistive technology, named with all it shows, and read once:
// the window's own texts, when it opens, are the summary under the rows.
QAccessibleInterface* reviewRowAccessible(const QString& className, QObject* object)
{
    // The summary reads as the rows do, once, as a whole.
    if ((className == QLatin1String("ReviewRow") || className == QLatin1String("ReviewSummary"))
        && object && object->isWidgetType())
        return listRowAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

PictureBox* placePicture(QWidget* parent, const QString& name, const QRect& geometry,
                         const QPixmap& picture)
{
    auto* box = new PictureBox(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    box->setBackground(kBlack);
    box->setPicture(picture);
    box->setAccessibleRole(QAccessible::Graphic);
    return box;
}

// Four pieces in their columns from `x`, each picture over its name in the small font.
void placePieces(QWidget* row, const QString& prefix, int x, const Code& pieces,
                 const QStringList& names, const ReviewPictures& pictures,
                 std::array<PictureBox*, kCells>& picture, std::array<QLabel*, kCells>& label)
{
    QFont small = row->font();
    small.setPixelSize(9);
    for (int i = 0; i < kCells; ++i) {
        const int piece = pieces[i];
        const int left = x + kPieceStep * i;
        const QString n = QString::number(i);
        picture[i] = placePicture(row, QStringLiteral("pic") + prefix + n,
                                  twips::rect(left + 135, 30, kPieceSize, kPieceSize),
                                  pictures.portrait[piece]);
        picture[i]->setAccessibleName(names.value(piece));
        label[i] = placeLabel(row, QStringLiteral("lbl") + prefix + n,
                              twips::rect(left, 465, kPieceStep, 180),
                              Qt::AlignHCenter | Qt::AlignVCenter, names.value(piece));
        label[i]->setFont(small);
    }
}

} // namespace

ReviewPictures ReviewPictures::load(bool pegShapes, qreal devicePixelRatio)
{
    ReviewPictures p;
    for (int piece = 0; piece < kPieces; ++piece)
        p.portrait[piece] = LoadResPicture(res::kPortraitFirst + piece);
    const auto peg = [&](int id) {
        return pegShapes ? LoadShapedPeg(id, devicePixelRatio) : LoadResPicture(id);
    };
    p.redPeg = peg(res::kRedPeg);
    p.yellowPeg = peg(res::kYellowPeg);
    return p;
}

ReviewRow::ReviewRow(const ReviewedLine& line, const QStringList& names,
                     const ReviewPictures& pictures, QWidget* parent)
    : QFrame(parent), line_(line), names_(names)
{
    installAccessibleFactory(reviewRowAccessible);
    const PlayedLine& played = line.played;
    setObjectName(QStringLiteral("row%1").arg(played.line));
    setFocusPolicy(Qt::StrongFocus);

    lblLine = placeLabel(this, QStringLiteral("lblLine"), twips::rect(30, 90, 270, 420),
                         Qt::AlignRight | Qt::AlignVCenter, QString::number(played.line));
    placePieces(this, QStringLiteral("Piece"), kPieceX, played.guess, names, pictures, picPiece,
                lblPiece);
    // The pegs as the board shows them.
    const std::array<Peg, kCells> pegs = pegsOf(played.score);
    for (int u = 0; u < kCells; ++u) {
        const QPixmap& peg = pegs[u] == Peg::Red      ? pictures.redPeg
                             : pegs[u] == Peg::Yellow ? pictures.yellowPeg
                                                      : QPixmap();
        imgAns[u] = placePicture(this, QStringLiteral("imgAns%1").arg(u),
                                 twips::rect(kPegX + kPegStep * u, 165, kPegSize, kPegSize), peg);
    }
    lblRemaining = placeLabel(this, QStringLiteral("lblRemaining"),
                              twips::rect(kTextX, 30, 1680, 240), Qt::AlignLeft | Qt::AlignVCenter);
    lblBest = placeLabel(this, QStringLiteral("lblBest"), twips::rect(kTextX, 330, 2400, 240),
                         Qt::AlignLeft | Qt::AlignVCenter);
    lblRuledOut = placeLabel(this, QStringLiteral("lblRuledOut"),
                             twips::rect(5640, 30, 780, 240), Qt::AlignHCenter | Qt::AlignVCenter);
    lblRuledOut->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblRuledOut->setVisible(line.ruledOut);
    // The guess the reference strategy would have played here, or the word that says the
    // line's own was as good.
    if (line.asGood)
        lblAsGood = placeLabel(this, QStringLiteral("lblAsGood"),
                               twips::rect(kTryX, 90, kTryWidth, 420),
                               Qt::AlignHCenter | Qt::AlignVCenter);
    else
        placePieces(this, QStringLiteral("Try"), kTryX, allCodes()[line.bestGuess], names,
                    pictures, picTry, lblTry);
    retranslate();
}

void ReviewRow::retranslate()
{
    setAccessibleName(reviewLineText(line_, names_));
    lblRemaining->setText(remainingText(line_.remaining));
    lblBest->setText(bestWorstText(line_.bestWorst));
    lblRuledOut->setText(ruledOutText());
    if (lblAsGood)
        lblAsGood->setText(asGoodText());
}

void ReviewRow::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (hasFocus())
        drawRowFocusFrame(this);
}

ReviewSummary::ReviewSummary(QWidget* parent) : QFrame(parent)
{
    installAccessibleFactory(reviewRowAccessible);
    setObjectName(QStringLiteral("summary"));
    setFocusPolicy(Qt::StrongFocus);
}

void ReviewSummary::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (hasFocus())
        drawRowFocusFrame(this);
}

void ReviewRow::keyPressEvent(QKeyEvent* event)
{
    // Up and Down go from row to row and stop at the first and the last, as the board's arrows
    // stop at its ends; only Tab goes on to the close button.
    if (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) {
        const bool down = event->key() == Qt::Key_Down;
        if (QWidget* next = rowBeside(this, down))
            next->setFocus(down ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    QFrame::keyPressEvent(event);
}

ReviewWindow::ReviewWindow(const GameReview& review, const QStringList& names, QWidget* parent,
                           bool pegShapes)
    : QDialog(parent), review_(review)
{
    setObjectName(QStringLiteral("ReviewWindow"));
    // Another table of the game: it looks like the hall of fame.
    setHallOfFameLook(this, QString(), 9720, 7545);

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twips::rect(60, 0, 9600, 6165));
    // The best guesses have a heading of their own, as the hall of fame's columns have.
    lblTryHeading = placeLabel(Frame1, QStringLiteral("lblTryHeading"),
                               twips::rect(kRowX + kTryX, kHeadingY, kTryWidth, 225),
                               Qt::AlignHCenter | Qt::AlignTop);
    lblTryHeading->setVisible(!review.lines.empty());
    auto* divider = new QFrame(Frame1);
    divider->setObjectName(QStringLiteral("linDivider"));
    divider->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    divider->setGeometry(twips::rect(kRowX + kDividerX - 15, kHeadingY, 30, 5760));
    divider->setVisible(!review.lines.empty());
    const ReviewPictures pictures = ReviewPictures::load(pegShapes, devicePixelRatioF());
    for (size_t n = 0; n < review.lines.size(); ++n) {
        auto* row = new ReviewRow(review.lines[n], names, pictures, Frame1);
        row->setGeometry(twips::rect(kRowX, kRowY + kRowStep * static_cast<int>(n), kRowWidth,
                                     kRowHeight));
        rows.push_back(row);
    }

    lblLinesUsed = placeLabel(this, QStringLiteral("lblLinesUsed"),
                              twips::rect(150, 6225, 9420, 240), Qt::AlignLeft | Qt::AlignVCenter);
    lblReference = placeLabel(this, QStringLiteral("lblReference"),
                              twips::rect(150, 6465, 9420, 240), Qt::AlignLeft | Qt::AlignVCenter);
    lblOptimum = placeLabel(this, QStringLiteral("lblOptimum"),
                            twips::rect(150, 6705, 9420, 240), Qt::AlignLeft | Qt::AlignVCenter);

    // Heard when the window opens; Tab reaches it again after the last row.
    summary = new ReviewSummary(this);
    summary->setGeometry(twips::rect(135, 6210, 9450, 750));

    cmdClose = new QPushButton(this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(twips::rect(4380, 7065, 975, 375));
    cmdClose->setDefault(true);
    connect(cmdClose, &QPushButton::clicked, this, &ReviewWindow::cmdClose_Click);
    // The first row reads first; with no row, the close button has the focus.
    if (!rows.empty())
        rows.front()->setFocus(Qt::OtherFocusReason);
    else
        cmdClose->setFocus(Qt::OtherFocusReason);
    retranslate();
}

void ReviewWindow::retranslate()
{
    setWindowTitle(reviewTitleText());
    Frame1->setTitle(reviewFrameText());
    lblTryHeading->setText(tryHeadingText());
    for (ReviewRow* row : rows)
        row->retranslate();
    lblLinesUsed->setText(linesUsedText(review_));
    lblReference->setText(referenceText(referenceFigures()));
    lblOptimum->setText(optimumText(review_));
    summary->setAccessibleName(spokenAsOne(spokenAsOne(lblLinesUsed->text(), lblReference->text()),
                                           lblOptimum->text()));
    cmdClose->setText(reviewCloseText());
}

void ReviewWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void ReviewWindow::cmdClose_Click()
{
    close();
}

void ShowReview(Dialogs& dialogs, QWidget* parent, const std::vector<PlayedLine>& lines,
                const Code& secret, const QStringList& names, bool pegShapes)
{
    ReviewWindow window(reviewGame(lines, secret), names, parent, pegShapes);
    dialogs.showModal(window);
}
