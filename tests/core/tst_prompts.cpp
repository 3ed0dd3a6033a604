// The prompt layer: Qt's own dialogs by default, a scripted answerer in tests.
#include "core/prompts.h"
#include "support/scriptedprompts.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void scriptedAnswerRecordsEachPrompt();
    void unscriptedQuestionsGetTheCautiousAnswer();
    void scriptedDialogIsDrivenWithoutBlocking();
    void defaultHandlerShowsQtMessageBoxAsAsked();
    void defaultHandlerShowsQtTextInput();
};

void TestPrompts::scriptedAnswerRecordsEachPrompt()
{
    ScriptedPrompts prompts;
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
    QCOMPARE(Prompts::question(nullptr, QStringLiteral("Q"), QStringLiteral("?")), QMessageBox::No);
    QCOMPARE(Prompts::warning(nullptr, QStringLiteral("W"), QStringLiteral("!"), QMessageBox::Ok | QMessageBox::Cancel),
             QMessageBox::Cancel);
    QCOMPARE(Prompts::information(nullptr, QStringLiteral("I"), QStringLiteral(".")), QMessageBox::Ok);
    QVERIFY(Prompts::getOpenFileName(nullptr, QStringLiteral("Open")).isEmpty());
    QVERIFY(Prompts::getExistingDirectory(nullptr, QStringLiteral("Folder")).isEmpty());
    QVERIFY(!Prompts::execPrintDialog(nullptr, nullptr));
    bool ok = true;
    Prompts::getText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QLineEdit::Normal, QString(), &ok);
    QVERIFY(!ok);
}

void TestPrompts::scriptedDialogIsDrivenWithoutBlocking()
{
    ScriptedPrompts prompts;
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Send Fee Reminder"));
    prompts.answerDialog([](QDialog *d) {
        d->accept();
        return d->result();
    });
    QCOMPARE(Prompts::execDialog(&dialog), int(QDialog::Accepted));
    QCOMPARE(Prompts::execDialog(&dialog), int(QDialog::Rejected));
    QCOMPARE(prompts.prompts().at(0).title, QStringLiteral("Send Fee Reminder"));
}

void TestPrompts::defaultHandlerShowsQtMessageBoxAsAsked()
{
    QWidget parent;
    QString seenTitle, seenText;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QWidget *seenParent = nullptr;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenParent = box->parentWidget();
        box->button(QMessageBox::Yes)->click();
    });
    const auto answer = Prompts::question(&parent, QStringLiteral("Confirm Deletion"),
                                          QStringLiteral("Are you sure?"));
    QCOMPARE(answer, QMessageBox::Yes);
    QCOMPARE(seenTitle, QStringLiteral("Confirm Deletion"));
    QCOMPARE(seenText, QStringLiteral("Are you sure?"));
    QCOMPARE(seenIcon, QMessageBox::Question);
    QCOMPARE(seenParent, &parent);
}

void TestPrompts::defaultHandlerShowsQtTextInput()
{
    QTimer::singleShot(0, [] {
        auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        QVERIFY(input);
        input->setTextValue(QStringLiteral("typed"));
        input->accept();
    });
    bool ok = false;
    QCOMPARE(Prompts::getText(nullptr, QStringLiteral("Title"), QStringLiteral("Label"), QLineEdit::Normal,
                              QString(), &ok),
             QStringLiteral("typed"));
    QVERIFY(ok);
}

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
