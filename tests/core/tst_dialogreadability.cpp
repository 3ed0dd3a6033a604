// Dialogs stay readable whatever the screen that opens them looks like: no screen's style reaches them.
#include "core/prompts.h"
#include "app/startup.h"
#include "support/screencatalogue.h"
#include "support/screentest.h"
#include "support/testdatabase.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHash>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <functional>

namespace {

// Relative luminance and contrast ratio as the web's accessibility rules
// define them; 4.5 is their minimum for ordinary text.
constexpr double kMinimumContrast = 4.5;

double luminance(const QColor &colour)
{
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// The colour most of an area is painted in: its background.
QColor dominantColour(const QImage &image, const QRect &area)
{
    QHash<QRgb, int> counts;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    }
    return QColor::fromRgb(best);
}

// Every push button of a dialog as it is drawn: the colour its text is
// written in against the colour its face is painted in. Returns one line per
// button whose contrast is too low.
QStringList unreadableButtons(QDialog *dialog)
{
    QStringList faults;
    const QImage drawn = dialog->grab().toImage();
    const qreal scale = drawn.devicePixelRatio();
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        // A disabled button is meant to look faint.
        if (!button->isVisible() || !button->isEnabled() || button->text().isEmpty())
            continue;
        // Inside the border, where only the face and the text are.
        const QRect face = QRect(button->mapTo(dialog, QPoint(0, 0)), button->size()).adjusted(4, 4, -4, -4);
        const QRect pixels(face.topLeft() * scale, face.size() * scale);
        const QColor background = dominantColour(drawn, pixels);
        const QColor text = button->palette().color(QPalette::ButtonText);
        const double ratio = contrast(text, background);
        if (ratio < kMinimumContrast) {
            faults << QStringLiteral("\"%1\": text %2 on %3 (contrast %4)")
                          .arg(button->text(), text.name(), background.name())
                          .arg(ratio, 0, 'f', 2);
        }
    }
    return faults;
}

// The same for a message box's own text against the box.
QStringList unreadableLabels(QDialog *dialog)
{
    QStringList faults;
    const QImage drawn = dialog->grab().toImage();
    const qreal scale = drawn.devicePixelRatio();
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->isVisible() || label->text().isEmpty())
            continue;
        const QRect area(label->mapTo(dialog, QPoint(0, 0)), label->size());
        const QColor background = dominantColour(drawn, QRect(area.topLeft() * scale, area.size() * scale));
        const QColor text = label->palette().color(label->foregroundRole());
        const double ratio = contrast(text, background);
        if (ratio < kMinimumContrast) {
            faults << QStringLiteral("label \"%1\": text %2 on %3 (contrast %4)")
                          .arg(label->text().left(30), text.name(), background.name())
                          .arg(ratio, 0, 'f', 2);
        }
    }
    return faults;
}

// Opens one dialog through the prompts layer with Qt's own dialogs (no
// scripted answers), inspects it while it is up, then closes it.
QStringList faultsOfDialogOpenedBy(const std::function<void()> &open)
{
    QStringList faults;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        seen = true;
        faults << unreadableButtons(dialog);
        if (qobject_cast<QMessageBox *>(dialog))
            faults << unreadableLabels(dialog);
        dialog->reject();
    });
    open();
    if (!seen)
        faults << QStringLiteral("no dialog came up");
    return faults;
}

} // namespace

class TestDialogReadability : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void messageBoxFromEveryScreenIsReadable_data();
    void messageBoxFromEveryScreenIsReadable();
    void otherDialogsFromAStyledScreenAreReadable_data();
    void otherDialogsFromAStyledScreenAreReadable();
    void dialogStaysWithTheScreenThatAsked();
};

void TestDialogReadability::initTestCase()
{
    // The program's own application font and style sheet, as at start-up.
    initQuillmereResources();
    QVERIFY(installApplicationFont(*qApp));
    Prompts::setHandler(nullptr);
}

void TestDialogReadability::messageBoxFromEveryScreenIsReadable_data()
{
    QTest::addColumn<int>("row");
    for (int row = 0; row < allScreens().size(); ++row)
        QTest::newRow(qPrintable(allScreens().at(row).name)) << row;
}

void TestDialogReadability::messageBoxFromEveryScreenIsReadable()
{
    QFETCH(int, row);
    TestDatabase fixture;
    QWidget *screen = allScreens().at(row).build();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));

    const QStringList faults = faultsOfDialogOpenedBy([screen] {
        Prompts::warning(screen, QStringLiteral("Confirm"), QStringLiteral("Can this question be read?"),
                         QMessageBox::Yes | QMessageBox::No);
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

void TestDialogReadability::otherDialogsFromAStyledScreenAreReadable_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"save", "open", "directory", "text", "item"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The class timetable's style sheet paints every push button's text white.
void TestDialogReadability::otherDialogsFromAStyledScreenAreReadable()
{
    QFETCH(QString, kind);
    TestDatabase fixture;
    const auto rowOf = [](const QString &name) {
        for (const ScreenRow &row : allScreens()) {
            if (row.name == name)
                return row;
        }
        return ScreenRow();
    };
    QWidget *screen = rowOf(QStringLiteral("ClassTimetable")).build();
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen, ScreenTest::kNoTimeLimit));

    const QStringList faults = faultsOfDialogOpenedBy([&] {
        if (kind == QLatin1String("save"))
            Prompts::getSaveFileName(screen, QStringLiteral("Export"), fixture.directory() + QStringLiteral("/Faculty_Schedule_Asha"),
                                     QStringLiteral("CSV Files (*.csv)"));
        else if (kind == QLatin1String("open"))
            Prompts::getOpenFileName(screen, QStringLiteral("Open"), fixture.directory(), QStringLiteral("Database Backups (*.db)"));
        else if (kind == QLatin1String("directory"))
            Prompts::getExistingDirectory(screen, QStringLiteral("Folder"), fixture.directory());
        else if (kind == QLatin1String("text"))
            Prompts::getText(screen, QStringLiteral("Transmit"), QStringLiteral("Recipient Email:"));
        else
            Prompts::getItem(screen, QStringLiteral("Choose"), QStringLiteral("Class:"), {QStringLiteral("Class 10")});
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
}

// Not a child of the screen (which would pass its style on), yet tied to it:
// kept above its window and centred over it.
void TestDialogReadability::dialogStaysWithTheScreenThatAsked()
{
    TestDatabase fixture;
    QWidget screen;
    screen.setStyleSheet(QStringLiteral("QPushButton { color: #ffffff; border: none; }"));
    screen.setGeometry(300, 200, 800, 500);
    screen.show();
    QVERIFY(QTest::qWaitForWindowExposed(&screen, ScreenTest::kNoTimeLimit));

    QWindow *above = nullptr;
    QPoint centre;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        QVERIFY(box->parentWidget() == nullptr);
        above = box->windowHandle()->transientParent();
        centre = box->geometry().center();
        box->reject();
    });
    Prompts::information(&screen, QStringLiteral("Success"), QStringLiteral("Saved."));
    QCOMPARE(above, screen.windowHandle());
    QVERIFY2((centre - screen.geometry().center()).manhattanLength() < 60,
             qPrintable(QStringLiteral("box centred at %1,%2").arg(centre.x()).arg(centre.y())));
}

QTEST_MAIN(TestDialogReadability)
#include "tst_dialogreadability.moc"
