// Every message box, question, text input, file, folder and print dialog of
// the program goes through here, so that tests can answer them. While one is
// up the arrow shows, whatever busy cursor long work has set; that cursor
// comes back once it is answered.
#pragma once

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>

class QDialog;
class QPrinter;
class QWidget;

// What answers the program's prompts. The default shows Qt's own dialogs;
// tests install a scripted one.
class PromptHandler
{
public:
    virtual ~PromptHandler() = default;

    virtual QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent,
                                                const QString &title, const QString &text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton) = 0;
    virtual QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                 const QString &filter) = 0;
    virtual QString existingDirectory(QWidget *parent, const QString &caption,
                                      const QString &directory, QFileDialog::Options options) = 0;
    virtual QString text(QWidget *parent, const QString &title, const QString &label,
                         QLineEdit::EchoMode echo, const QString &initial, bool *ok) = 0;
    virtual QString item(QWidget *parent, const QString &title, const QString &label,
                         const QStringList &items, int current, bool *ok) = 0;
    // Runs the print dialog for the printer; true when the operator accepted.
    virtual bool print(QPrinter *printer, QWidget *parent) = 0;
    // Runs a dialog the program built itself (exec()); returns its result.
    virtual int dialog(QDialog *dialog) = 0;
};

// Qt's own dialogs, as asked, with two rules of the house. A dialog is never
// a child of the screen that asks (a child would inherit the screen's style
// sheet, and a bare "QPushButton { color: #ffffff; }" there turns the OK
// button white on grey); it stays above that screen and opens centred over
// it instead. A save dialog's name without an extension gets the chosen
// filter's extension.
class WidgetPromptHandler : public PromptHandler
{
public:
    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory,
                              QFileDialog::Options options) override;
    QString text(QWidget *parent, const QString &title, const QString &label,
                 QLineEdit::EchoMode echo, const QString &initial, bool *ok) override;
    QString item(QWidget *parent, const QString &title, const QString &label,
                 const QStringList &items, int current, bool *ok) override;
    bool print(QPrinter *printer, QWidget *parent) override;
    int dialog(QDialog *dialog) override;
};

namespace Prompts {

// The handler in use; setHandler(nullptr) returns to Qt's own dialogs. The
// caller keeps ownership of the handler it installs.
PromptHandler *handler();
void setHandler(PromptHandler *handler);

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
// A question box (Yes/No unless other buttons are given).
QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                     QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

// A question whose Yes deletes or overwrites records: Yes and No, with No
// the default and the Escape button, so that Enter or Escape on it keeps the
// data. The icon is the question mark unless the caller asks for a warning
// or critical box. True only when the operator chose Yes.
bool confirmDestructive(QWidget *parent, const QString &title, const QString &text,
                        QMessageBox::Icon icon = QMessageBox::Question);

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                        const QString &filter = QString());
QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                        const QString &filter = QString());
QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory = QString(),
                             QFileDialog::Options options = QFileDialog::ShowDirsOnly);
QString getText(QWidget *parent, const QString &title, const QString &label,
                QLineEdit::EchoMode echo = QLineEdit::Normal, const QString &initial = QString(),
                bool *ok = nullptr);
QString getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                int current = 0, bool *ok = nullptr);
bool execPrintDialog(QPrinter *printer, QWidget *parent);
int execDialog(QDialog *dialog);

// Ties a parentless dialog to the screen that asked for it: it stays above
// the screen's window and opens centred over it, yet inherits nothing of the
// screen's style sheet. Nothing happens when there is no such screen.
void attachToScreen(QDialog *dialog, QWidget *screen);

// The save dialogs' extension rule: a file name whose extension is none of
// those the dialog's filters offer gets the chosen filter's first extension
// ("Faculty_Schedule_Asha" with "CSV Files (*.csv)" becomes
// "Faculty_Schedule_Asha.csv"). An empty name, a filter without a concrete
// extension ("All Files (*)") and a name that already carries one of the
// offered extensions, in any letter case, are left as they are.
QString withFilterExtension(const QString &fileName, const QString &chosenFilter,
                            const QString &allFilters = QString());

} // namespace Prompts
