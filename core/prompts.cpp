// Every prompt of the program goes through here, so that tests can answer them.
#include "core/prompts.h"

#include <QDialog>
#include <QInputDialog>
#include <QPrintDialog>
#include <QPrinter>

QMessageBox::StandardButton WidgetPromptHandler::message(QMessageBox::Icon icon, QWidget *parent,
                                                         const QString &title, const QString &text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

QString WidgetPromptHandler::openFileName(QWidget *parent, const QString &caption,
                                          const QString &directory, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, caption, directory, filter);
}

QString WidgetPromptHandler::saveFileName(QWidget *parent, const QString &caption,
                                          const QString &directory, const QString &filter)
{
    return QFileDialog::getSaveFileName(parent, caption, directory, filter);
}

QString WidgetPromptHandler::existingDirectory(QWidget *parent, const QString &caption,
                                               const QString &directory, QFileDialog::Options options)
{
    return QFileDialog::getExistingDirectory(parent, caption, directory, options);
}

QString WidgetPromptHandler::text(QWidget *parent, const QString &title, const QString &label,
                                  QLineEdit::EchoMode echo, const QString &initial, bool *ok)
{
    return QInputDialog::getText(parent, title, label, echo, initial, ok);
}

QString WidgetPromptHandler::item(QWidget *parent, const QString &title, const QString &label,
                                  const QStringList &items, int current, bool *ok)
{
    return QInputDialog::getItem(parent, title, label, items, current, false, ok);
}

bool WidgetPromptHandler::print(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int WidgetPromptHandler::dialog(QDialog *dialog)
{
    return dialog->exec();
}

namespace {
PromptHandler *&installedHandler()
{
    static PromptHandler *handler = nullptr;
    return handler;
}
} // namespace

namespace Prompts {

PromptHandler *handler()
{
    static WidgetPromptHandler widgets;
    PromptHandler *installed = installedHandler();
    return installed ? installed : &widgets;
}

void setHandler(PromptHandler *handler)
{
    installedHandler() = handler;
}

QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    return handler()->message(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    return handler()->message(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return handler()->message(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    return handler()->message(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    return handler()->openFileName(parent, caption, directory, filter);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    return handler()->saveFileName(parent, caption, directory, filter);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory,
                             QFileDialog::Options options)
{
    return handler()->existingDirectory(parent, caption, directory, options);
}

QString getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echo,
                const QString &initial, bool *ok)
{
    bool accepted = false;
    const QString result = handler()->text(parent, title, label, echo, initial, &accepted);
    if (ok)
        *ok = accepted;
    return result;
}

QString getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                int current, bool *ok)
{
    bool accepted = false;
    const QString result = handler()->item(parent, title, label, items, current, &accepted);
    if (ok)
        *ok = accepted;
    return result;
}

bool execPrintDialog(QPrinter *printer, QWidget *parent)
{
    return handler()->print(printer, parent);
}

int execDialog(QDialog *dialog)
{
    return handler()->dialog(dialog);
}

} // namespace Prompts
