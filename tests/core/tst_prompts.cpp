// The prompt layer: Qt's own dialogs by default, a scripted answerer in tests.
#include "core/busycursor.h"
#include "core/prompts.h"
#include "support/screentest.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QWindow>
#include <QInputDialog>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <functional>

namespace {

// Acts on the next modal dialog once it is up, then closes it if the action
// left it open. The action only looks and clicks; the test asserts after the
// prompt has returned, so a check that fails ends the test instead of leaving
// a dialog waiting for an answer until the time-out. A watch started inside
// a dialog is given that dialog as its owner and ends with it.
void whenModalOpens(std::function<void(QWidget *)> act, QObject *owner = nullptr)
{
    // Owned by owner when one is given, so a watch started inside a dialog is deleted with that
    // dialog if no modal ever appears; with no owner it lives until it fires.
    auto *poll = new QTimer(owner);
    // Interval 0 fires on every pass of the event loop, including the nested loop a modal's exec
    // runs, which is where the dialog gets found.
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, act = std::move(act)] {
        QWidget *modal = QApplication::activeModalWidget();
        // No modal yet: keep polling until the prompt's dialog is up.
        if (!modal)
            return;
        // Stopped before act runs so the action happens once, even if act opens a nested modal
        // whose loop would fire this timer again; deleteLater because the timer is inside its own
        // timeout.
        poll->stop();
        poll->deleteLater();
        act(modal);
        // If act returned without closing the dialog (wrong kind of widget, or a refusal that kept
        // it open), it is rejected so the prompt call returns instead of waiting.
        if (auto *dialog = qobject_cast<QDialog *>(modal); dialog && dialog->isVisible())
            dialog->reject();
    });
    poll->start();
}

} // namespace

// Drives the Prompts layer two ways: with a ScriptedPrompts alive, answers are queued and each
// prompt recorded; with Qt's own dialogs, whenModalOpens answers them from inside their modal
// loops.
class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAnswerRecordsEachPrompt();
    void unscriptedQuestionsGetTheCautiousAnswer();
    void scriptedDialogIsDrivenWithoutBlocking();
    void promptsShowTheArrowOverLongWork();
    void defaultHandlerShowsQtMessageBoxAsAsked();
    void defaultHandlerShowsQtTextInput();
    void destructiveQuestionKeepsTheDataOnEnterAndEscape_data();
    void destructiveQuestionKeepsTheDataOnEnterAndEscape();
    void defaultHandlerShowsTextsAsWritten();
    void saveNameGetsTheChosenFilterExtension_data();
    void saveNameGetsTheChosenFilterExtension();
    void saveDialogAddsTheExtensionToATypedName_data();
    void saveDialogAddsTheExtensionToATypedName();
    void saveDialogAsksBeforeReplacingTheExtendedFile_data();
    void saveDialogAsksBeforeReplacingTheExtendedFile();
};

void TestPrompts::scriptedAnswerRecordsEachPrompt()
{
    ScriptedPrompts prompts;
    // Three answers queued, one for each kind of prompt asked below; critical is asked with no
    // answer queued and is still recorded.
    prompts.answerButton(QMessageBox::Yes);
    prompts.answerFile(QStringLiteral("/tmp/out.pdf"));
    prompts.answerText(QStringLiteral("WIPE"));

    QCOMPARE(Prompts::question(nullptr, QStringLiteral("Confirm Deletion"), QStringLiteral("Delete it?")),
             QMessageBox::Yes);
    Prompts::critical(nullptr, QStringLiteral("Database Error"), QStringLiteral("Broken"));
    QCOMPARE(Prompts::getSaveFileName(nullptr, QStringLiteral("Save PDF"), QStringLiteral("/home"),
                                      QStringLiteral("PDF (*.pdf)")),
             QStringLiteral("/tmp/out.pdf"));
    bool ok = false;
    QCOMPARE(Prompts::getText(nullptr, QStringLiteral("Confirm"), QStringLiteral("Type WIPE"),
                              QLineEdit::Normal, QString(), &ok),
             QStringLiteral("WIPE"));
    QVERIFY(ok);

    // messages holds only the two message boxes, in order; prompts holds all four calls, the save
    // dialog at index 2 with its directory and filter.
    QCOMPARE(prompts.messageTitles(), (QStringList{"Confirm Deletion", "Database Error"}));
    QCOMPARE(prompts.messages().at(0).icon, QMessageBox::Question);
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Critical);
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Broken"));
    QCOMPARE(prompts.prompts().size(), 4);
    QCOMPARE(prompts.prompts().at(2).kind, QStringLiteral("save"));
    QCOMPARE(prompts.prompts().at(2).directory, QStringLiteral("/home"));
    QCOMPARE(prompts.prompts().at(2).filter, QStringLiteral("PDF (*.pdf)"));
}

void TestPrompts::unscriptedQuestionsGetTheCautiousAnswer()
{
    ScriptedPrompts prompts;
    // With nothing queued, each prompt gets its cautious answer: No, Cancel out of Ok|Cancel, Ok
    // for plain information, empty names, a refused print dialog, and ok false for text.
    QCOMPARE(Prompts::question(nullptr, QStringLiteral("Q"), QStringLiteral("?")), QMessageBox::No);
    QCOMPARE(Prompts::warning(nullptr, QStringLiteral("W"), QStringLiteral("!"), QMessageBox::Ok | QMessageBox::Cancel),
             QMessageBox::Cancel);
    QCOMPARE(Prompts::information(nullptr, QStringLiteral("I"), QStringLiteral(".")), QMessageBox::Ok);
    QVERIFY(Prompts::getOpenFileName(nullptr, QStringLiteral("Open")).isEmpty());
    QVERIFY(Prompts::getExistingDirectory(nullptr, QStringLiteral("Folder")).isEmpty());
    QVERIFY(!Prompts::execPrintDialog(nullptr, nullptr));
    // ok starts true so the check below proves getText sets it false.
    bool ok = true;
    Prompts::getText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QLineEdit::Normal, QString(), &ok);
    QVERIFY(!ok);
}

void TestPrompts::scriptedDialogIsDrivenWithoutBlocking()
{
    ScriptedPrompts prompts;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Send Fee Reminder"));
    // The scripted handler accepts the dialog and returns its result; the second exec gets
    // Rejected, so the queued handler is used once only.
    prompts.answerDialog([](QDialog *d) {
        d->accept();
        return d->result();
    });
    QCOMPARE(Prompts::execDialog(&dialog), int(QDialog::Accepted));
    QCOMPARE(Prompts::execDialog(&dialog), int(QDialog::Rejected));
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("Send Fee Reminder"));
}

// Long work that has something to say asks under the arrow, whatever busy
// cursors are set over it, and its cursors are back once it is answered.
void TestPrompts::promptsShowTheArrowOverLongWork()
{
    ScriptedPrompts prompts;
    QDialog dialog;
    QPrinter printer;
    const QList<std::function<void()>> asks{
        [] { Prompts::information(nullptr, QStringLiteral("Done"), QString()); },
        [] { Prompts::warning(nullptr, QStringLiteral("Careful"), QString()); },
        [] { Prompts::critical(nullptr, QStringLiteral("Failed"), QString()); },
        [] { Prompts::question(nullptr, QStringLiteral("Go on?"), QString()); },
        [] { Prompts::confirmDestructive(nullptr, QStringLiteral("Delete?"), QString()); },
        [] { Prompts::getOpenFileName(nullptr, QStringLiteral("Open")); },
        [] { Prompts::getSaveFileName(nullptr, QStringLiteral("Save")); },
        [] { Prompts::getExistingDirectory(nullptr, QStringLiteral("Folder")); },
        [] { Prompts::getText(nullptr, QStringLiteral("Text"), QString()); },
        [] { Prompts::getItem(nullptr, QStringLiteral("Item"), QString(), {QStringLiteral("A")}); },
        [&printer] { Prompts::execPrintDialog(&printer, nullptr); },
        [&dialog] { Prompts::execDialog(&dialog); },
    };
    {
        // BusyCursor and the extra override stack two cursors; after each prompt the top must
        // again be Qt::BusyCursor, so a prompt puts back the cursors it found.
        BusyCursor outer;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        for (const auto &ask : asks) {
            ask();
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
        }
        // Popping the test's own override leaves BusyCursor's, which is Qt::WaitCursor, and the
        // end of its scope leaves none.
        QApplication::restoreOverrideCursor();
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(prompts.prompts().size(), asks.size());
    // Each record says whether a busy cursor was up while it was asked; none may be, and a failure
    // names the prompt's kind and title.
    for (const RecordedPrompt &prompt : prompts.prompts())
        QVERIFY2(!prompt.busyCursor, qPrintable(prompt.kind + QLatin1Char(' ') + prompt.title));
}

void TestPrompts::defaultHandlerShowsQtMessageBoxAsAsked()
{
    QWidget parent;
    // Shown and exposed first so the parent has a native window for the box to be tied to.
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent, ScreenTest::kNoTimeLimit));
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QWindow *seenParent = nullptr;
    whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        // Tied to the asking screen's window, not its child (see the dialog
        // readability test).
        seenParent = box->windowHandle()->transientParent();
        // Clicking Yes ends the box's loop, so the assertions below run once question has
        // returned.
        box->button(QMessageBox::Yes)->click();
    });
    const auto answer = Prompts::question(&parent, QStringLiteral("Confirm Deletion"),
                                          QStringLiteral("Are you sure?"));
    QCOMPARE(answer, QMessageBox::Yes);
    QCOMPARE(seenTitle, QStringLiteral("Confirm Deletion"));
    QCOMPARE(seenText, QStringLiteral("Are you sure?"));
    QCOMPARE(seenIcon, QMessageBox::Question);
    QCOMPARE(seenParent, parent.windowHandle());
}

void TestPrompts::destructiveQuestionKeepsTheDataOnEnterAndEscape_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("icon");
    // Keys and icons are stored as int for the data columns; the rows cover Enter, Escape, and
    // Enter on a critical box.
    QTest::newRow("Enter") << int(Qt::Key_Return) << int(QMessageBox::Question);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << int(QMessageBox::Question);
    QTest::newRow("Enter on a critical box") << int(Qt::Key_Return) << int(QMessageBox::Critical);
}

// Qt's own box, as the operator meets it: the key goes to whatever holds the
// focus when it opens.
void TestPrompts::destructiveQuestionKeepsTheDataOnEnterAndEscape()
{
    QFETCH(int, key);
    QFETCH(int, icon);
    // No handler, so Qt's real QMessageBox appears for the watcher to find.
    Prompts::setHandler(nullptr);
    QString defaultText, escapeText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        seenIcon = box->icon();
        // Default and escape buttons are read before the key is sent; a missing one gives an empty
        // text.
        defaultText = box->defaultButton() ? box->defaultButton()->text() : QString();
        escapeText = box->escapeButton() ? box->escapeButton()->text() : QString();
        // Sent to the focus widget, or to the box when nothing has focus, where a real key press
        // would land.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key(key));
    });
    const bool confirmed = Prompts::confirmDestructive(nullptr, QStringLiteral("Confirm Delete"),
                                                       QStringLiteral("Are you sure you want to delete 'Nursery'?"),
                                                       QMessageBox::Icon(icon));
    // Both keys must refuse: the default and escape buttons are one button whose text contains No.
    QVERIFY(!confirmed);
    QCOMPARE(int(seenIcon), icon);
    QVERIFY(!defaultText.isEmpty());
    QCOMPARE(defaultText, escapeText);
    QVERIFY2(defaultText.contains(QStringLiteral("No")), qPrintable(defaultText));
}

void TestPrompts::defaultHandlerShowsQtTextInput()
{
    whenModalOpens([](QWidget *modal) {
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            // Setting the value and accepting makes getText return typed with ok true.
            input->setTextValue(QStringLiteral("typed"));
            input->accept();
        }
    });
    bool ok = false;
    QCOMPARE(Prompts::getText(nullptr, QStringLiteral("Title"), QStringLiteral("Label"), QLineEdit::Normal,
                              QString(), &ok),
             QStringLiteral("typed"));
    QVERIFY(ok);
}

// A stored name holding markup is shown as those characters: never bold,
// never a picture fetched from a file.
void TestPrompts::defaultHandlerShowsTextsAsWritten()
{
    // Bold tags and an image source pointing at a local file: rich-text rendering would show bold
    // or load the file.
    const QString text = QStringLiteral("Staff <b>x</b> <img src=\"file:///etc/hostname\"> left.");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    Qt::TextFormat shownFormat = Qt::AutoText;
    whenModalOpens([&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        if (!box)
            return;
        format = box->textFormat();
        // qt_msgbox_label is the object name of QMessageBox's own label; its format and text show
        // what is rendered, beyond the box's own setting.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"))) {
            shownFormat = label->textFormat();
            shown = label->text();
        }
        box->button(QMessageBox::Ok)->click();
    });
    Prompts::information(nullptr, QStringLiteral("Success"), text);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shownFormat, Qt::PlainText);
    QCOMPARE(shown, text);

    Qt::TextFormat labelFormat = Qt::AutoText;
    whenModalOpens([&](QWidget *modal) {
        // This watch reads the input dialog's first label and leaves the dialog open;
        // whenModalOpens then rejects it so getText returns.
        const QList<QLabel *> labels = modal->findChildren<QLabel *>();
        if (qobject_cast<QInputDialog *>(modal) && !labels.isEmpty())
            labelFormat = labels.first()->textFormat();
    });
    Prompts::getText(nullptr, QStringLiteral("Rename"), QStringLiteral("New name for <b>x</b>:"));
    QCOMPARE(labelFormat, Qt::PlainText);
}

void TestPrompts::saveNameGetsTheChosenFilterExtension_data()
{
    // Each row gives the name the dialog returned, the chosen filter, every filter offered, and
    // the name expected from withFilterExtension.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("offered");
    QTest::addColumn<QString>("expected");

    const QString csv = QStringLiteral("CSV Files (*.csv)");
    const QString images = QStringLiteral("PNG Images (*.png);;JPEG Images (*.jpg)");
    QTest::newRow("no extension") << "/home/office/Faculty_Schedule_Asha" << csv << csv
                                  << "/home/office/Faculty_Schedule_Asha.csv";
    QTest::newRow("already there") << "/tmp/report.csv" << csv << csv << "/tmp/report.csv";
    QTest::newRow("other letter case") << "/tmp/REPORT.CSV" << csv << csv << "/tmp/REPORT.CSV";
    // A dot followed by text that is no offered extension, as in Dr._Asha or notes.txt, counts as
    // part of the name and gets .csv added.
    QTest::newRow("dot inside a teacher's name") << "/tmp/Faculty_Schedule_Dr._Asha" << csv << csv
                                                 << "/tmp/Faculty_Schedule_Dr._Asha.csv";
    QTest::newRow("an extension the dialog does not offer") << "/tmp/notes.txt" << csv << csv << "/tmp/notes.txt.csv";
    // jpg is kept even though PNG is chosen, because it belongs to another offered filter.
    QTest::newRow("another offered filter's extension") << "/tmp/snap.jpg" << "PNG Images (*.png)" << images
                                                         << "/tmp/snap.jpg";
    QTest::newRow("second filter chosen") << "/tmp/snap" << "JPEG Images (*.jpg)" << images << "/tmp/snap.jpg";
    // With several patterns in the chosen filter, the first, png, is added.
    QTest::newRow("several patterns in one filter") << "/tmp/logo" << "Images (*.png *.jpg *.jpeg)"
                                                    << "Images (*.png *.jpg *.jpeg)" << "/tmp/logo.png";
    // A trailing dot takes the extension without a second dot: report. becomes report.csv.
    QTest::newRow("trailing dot") << "/tmp/report." << csv << csv << "/tmp/report.csv";
    QTest::newRow("relative name") << "Timetable_Class 10_A" << "PDF Documents (*.pdf)" << "PDF Documents (*.pdf)"
                                   << "Timetable_Class 10_A.pdf";
    // A wildcard filter, no filter, or a cancelled empty name leave the name unchanged.
    QTest::newRow("all files") << "/tmp/anything" << "All Files (*)" << "All Files (*)" << "/tmp/anything";
    QTest::newRow("no filter") << "/tmp/anything" << QString() << QString() << "/tmp/anything";
    QTest::newRow("cancelled") << QString() << csv << csv << QString();
}

void TestPrompts::saveNameGetsTheChosenFilterExtension()
{
    QFETCH(QString, name);
    QFETCH(QString, chosen);
    QFETCH(QString, offered);
    QFETCH(QString, expected);
    QCOMPARE(Prompts::withFilterExtension(name, chosen, offered), expected);
}

void TestPrompts::saveDialogAddsTheExtensionToATypedName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expectedName");
    // An empty typed keeps the suggested name the dialog opens with; Dr._Asha shows that a dot in
    // a typed name does not stop .csv being added.
    QTest::newRow("suggested name kept") << QString() << "Faculty_Schedule_Asha.csv";
    QTest::newRow("name typed without extension") << "Asha_Week" << "Asha_Week.csv";
    QTest::newRow("name with a dot typed") << "Dr._Asha" << "Dr._Asha.csv";
    QTest::newRow("name with the extension typed") << "Asha.csv" << "Asha.csv";
}

// Qt's own save dialog, answered by pressing Enter in its name field.
void TestPrompts::saveDialogAddsTheExtensionToATypedName()
{
    QFETCH(QString, typed);
    QFETCH(QString, expectedName);
    Prompts::setHandler(nullptr);
    // A fresh folder, so no file of the expected name exists and no replace question interrupts
    // the save.
    QTemporaryDir folder;
    whenModalOpens([&](QWidget *modal) {
        // fileNameEdit is the name field of Qt's own file dialog; the watch does nothing for any
        // other modal, which whenModalOpens then rejects.
        auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!qobject_cast<QFileDialog *>(modal) || !name)
            return;
        // Focus first so Return reaches the name field and the dialog accepts through its usual
        // path.
        name->setFocus();
        if (!typed.isEmpty())
            name->setText(typed);
        QTest::keyClick(name, Qt::Key_Return);
    });
    // The suggested path has no extension; the result must be the folder path joined with
    // expectedName.
    const QString chosen = Prompts::getSaveFileName(nullptr, QStringLiteral("Export to Excel (CSV)"),
                                                    folder.filePath(QStringLiteral("Faculty_Schedule_Asha")),
                                                    QStringLiteral("CSV Files (*.csv)"));
    QCOMPARE(chosen, folder.filePath(expectedName));
}

// The extended name is the one the dialog asks about when it already exists.
void TestPrompts::saveDialogAsksBeforeReplacingTheExtendedFile_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::newRow("plain name") << "Faculty_Schedule_Asha";
    QTest::newRow("name with a dot") << "Faculty_Schedule_Dr._Asha";
}

void TestPrompts::saveDialogAsksBeforeReplacingTheExtendedFile()
{
    QFETCH(QString, suggested);
    Prompts::setHandler(nullptr);
    QTemporaryDir folder;
    // The extended name already exists, so pressing Return must raise the replace question about
    // it.
    QFile existing(folder.filePath(suggested + QStringLiteral(".csv")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();

    QString question;
    bool openAfterRefusal = false;
    whenModalOpens([&](QWidget *modal) {
        auto *name = modal->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!qobject_cast<QFileDialog *>(modal) || !name)
            return;
        // A nested watch for the replace question, owned by the file dialog so it goes with it if
        // no question comes; the outer watch has already stopped, so a new timer is needed.
        whenModalOpens([&](QWidget *box) {
            if (auto *replace = qobject_cast<QMessageBox *>(box)) {
                question = replace->text();
                replace->button(QMessageBox::No)->click();
            }
        }, modal);
        // keyClick returns only after the nested box has been answered inside the dialog's accept.
        QTest::keyClick(name, Qt::Key_Return);
        // Refusing to replace leaves the dialog open.
        openAfterRefusal = modal->isVisible();
    });
    const QString chosen = Prompts::getSaveFileName(nullptr, QStringLiteral("Export to Excel (CSV)"),
                                                    folder.filePath(suggested), QStringLiteral("CSV Files (*.csv)"));
    QVERIFY2(question.contains(suggested + QStringLiteral(".csv")), qPrintable(question));
    QVERIFY(openAfterRefusal);
    // The still-open dialog is rejected by whenModalOpens after the action, so nothing is chosen.
    QVERIFY(chosen.isEmpty());
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
