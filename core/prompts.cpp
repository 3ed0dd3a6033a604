// Every prompt of the program goes through here, so that tests can answer them.
#include "core/prompts.h"

#include <QCursor>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWindow>

namespace {

// The concrete extensions a name filter offers, lower-cased and in order:
// "Images (*.png *.JPG)" gives "png", "jpg"; "All Files (*)" gives none.
// Several filters may be given, separated by ";;".
QStringList filterExtensions(const QString &filters)
{
    static const QRegularExpression pattern(QStringLiteral("\\*\\.([A-Za-z0-9_.-]+)"));
    QStringList extensions;
    for (const QString &filter : filters.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        // Only the patterns count, not the filter's description.
        const int open = filter.lastIndexOf(QLatin1Char('('));
        const int close = filter.lastIndexOf(QLatin1Char(')'));
        const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
        auto match = pattern.globalMatch(patterns);
        while (match.hasNext()) {
            const QString extension = match.next().captured(1).toLower();
            if (!extensions.contains(extension))
                extensions << extension;
        }
    }
    return extensions;
}

// An input dialog's label shows its text as written, like the message boxes.
void showLabelsAsPlainText(QInputDialog *dialog)
{
    for (QLabel *label : dialog->findChildren<QLabel *>())
        label->setTextFormat(Qt::PlainText);
}

// The save dialog with the extension rule applied before it accepts, so that
// its own overwrite question asks about the file that will be written.
class ExtendingSaveDialog : public QFileDialog
{
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList files = selectedFiles();
        if (files.size() == 1 && !QFileInfo(files.first()).isDir()) {
            const QString extended =
                Prompts::withFilterExtension(files.first(), selectedNameFilter(), nameFilters().join(QStringLiteral(";;")));
            if (extended != files.first()) {
                selectFile(extended);
                // selectFile() leaves the name field alone while it has the
                // focus, which it has when the operator pressed Enter in it.
                if (auto *name = findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(extended);
            }
        }
        QFileDialog::accept();
    }
};

// No prompt is answered under the busy cursor: long work that has
// something to say or ask shows the arrow for as long as the prompt is up,
// and its busy cursor again afterwards. Every prompt goes through here, so
// no caller has to end its busy cursor before it asks.
class ArrowWhileAsking
{
public:
    ArrowWhileAsking()
    {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return;
        while (const QCursor *cursor = QGuiApplication::overrideCursor()) {
            m_covered.prepend(*cursor);
            QGuiApplication::restoreOverrideCursor();
        }
    }
    ~ArrowWhileAsking()
    {
        for (const QCursor &cursor : std::as_const(m_covered))
            QGuiApplication::setOverrideCursor(cursor);
    }
    ArrowWhileAsking(const ArrowWhileAsking &) = delete;
    ArrowWhileAsking &operator=(const ArrowWhileAsking &) = delete;

private:
    QList<QCursor> m_covered; // the cursors set over the program, the first set first
};

} // namespace

QMessageBox::StandardButton WidgetPromptHandler::message(QMessageBox::Icon icon, QWidget *parent,
                                                         const QString &title, const QString &text,
                                                         QMessageBox::StandardButtons buttons,
                                                         QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons);
    // Texts carry stored and typed values (names, remarks, paths, a server's
    // answer): shown as written, so that "<img src=...>" in a name neither
    // loads a file nor turns the box's text into markup.
    box.setTextFormat(Qt::PlainText);
    Prompts::attachToScreen(&box, parent);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // A cautious default is the Escape answer too; Qt would otherwise guess
    // it from the buttons' roles.
    if (defaultButton == QMessageBox::No || defaultButton == QMessageBox::Cancel)
        box.setEscapeButton(defaultButton);
    if (box.exec() == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

QString WidgetPromptHandler::openFileName(QWidget *parent, const QString &caption,
                                          const QString &directory, const QString &filter)
{
    QFileDialog dialog(nullptr, caption, directory, filter);
    Prompts::attachToScreen(&dialog, parent);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString WidgetPromptHandler::saveFileName(QWidget *parent, const QString &caption,
                                          const QString &directory, const QString &filter)
{
    ExtendingSaveDialog dialog(nullptr, caption, directory, filter);
    Prompts::attachToScreen(&dialog, parent);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A desktop's own save dialog adds this suffix itself.
    const auto followFilter = [&dialog](const QString &chosen) {
        dialog.setDefaultSuffix(filterExtensions(chosen).value(0));
    };
    followFilter(dialog.selectedNameFilter());
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, followFilter);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return Prompts::withFilterExtension(dialog.selectedFiles().value(0), dialog.selectedNameFilter(), filter);
}

QString WidgetPromptHandler::existingDirectory(QWidget *parent, const QString &caption,
                                               const QString &directory, QFileDialog::Options options)
{
    QFileDialog dialog(nullptr, caption, directory);
    Prompts::attachToScreen(&dialog, parent);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(options);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

QString WidgetPromptHandler::text(QWidget *parent, const QString &title, const QString &label,
                                  QLineEdit::EchoMode echo, const QString &initial, bool *ok)
{
    QInputDialog dialog;
    Prompts::attachToScreen(&dialog, parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    showLabelsAsPlainText(&dialog);
    dialog.setTextValue(initial);
    dialog.setTextEchoMode(echo);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : QString();
}

QString WidgetPromptHandler::item(QWidget *parent, const QString &title, const QString &label,
                                  const QStringList &items, int current, bool *ok)
{
    QInputDialog dialog;
    Prompts::attachToScreen(&dialog, parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    showLabelsAsPlainText(&dialog);
    dialog.setComboBoxItems(items);
    dialog.setTextValue(items.value(current));
    dialog.setComboBoxEditable(false);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    return accepted ? dialog.textValue() : items.value(current);
}

bool WidgetPromptHandler::print(QPrinter *printer, QWidget *parent)
{
    QPrintDialog dialog(printer);
    Prompts::attachToScreen(&dialog, parent);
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
    const ArrowWhileAsking arrow;
    return handler()->message(QMessageBox::Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                    QMessageBox::StandardButtons buttons,
                                    QMessageBox::StandardButton defaultButton)
{
    const ArrowWhileAsking arrow;
    return handler()->message(QMessageBox::Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    const ArrowWhileAsking arrow;
    return handler()->message(QMessageBox::Critical, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                     QMessageBox::StandardButtons buttons,
                                     QMessageBox::StandardButton defaultButton)
{
    const ArrowWhileAsking arrow;
    return handler()->message(QMessageBox::Question, parent, title, text, buttons, defaultButton);
}

bool confirmDestructive(QWidget *parent, const QString &title, const QString &text, QMessageBox::Icon icon)
{
    const ArrowWhileAsking arrow;
    return handler()->message(icon, parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
        == QMessageBox::Yes;
}

QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    const ArrowWhileAsking arrow;
    return handler()->openFileName(parent, caption, directory, filter);
}

QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                        const QString &filter)
{
    const ArrowWhileAsking arrow;
    return handler()->saveFileName(parent, caption, directory, filter);
}

QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory,
                             QFileDialog::Options options)
{
    const ArrowWhileAsking arrow;
    return handler()->existingDirectory(parent, caption, directory, options);
}

QString getText(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echo,
                const QString &initial, bool *ok)
{
    const ArrowWhileAsking arrow;
    bool accepted = false;
    const QString result = handler()->text(parent, title, label, echo, initial, &accepted);
    if (ok)
        *ok = accepted;
    return result;
}

QString getItem(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                int current, bool *ok)
{
    const ArrowWhileAsking arrow;
    bool accepted = false;
    const QString result = handler()->item(parent, title, label, items, current, &accepted);
    if (ok)
        *ok = accepted;
    return result;
}

bool execPrintDialog(QPrinter *printer, QWidget *parent)
{
    const ArrowWhileAsking arrow;
    return handler()->print(printer, parent);
}

int execDialog(QDialog *dialog)
{
    const ArrowWhileAsking arrow;
    return handler()->dialog(dialog);
}

void attachToScreen(QDialog *dialog, QWidget *screen)
{
    if (!dialog || !screen)
        return;
    QWindow *above = screen->window()->windowHandle();
    if (!above)
        return; // a screen never shown has no window to stay above
    dialog->winId(); // the dialog's own window, so that it can be tied to the screen's
    if (QWindow *own = dialog->windowHandle())
        own->setTransientParent(above);
}

QString withFilterExtension(const QString &fileName, const QString &chosenFilter, const QString &allFilters)
{
    if (fileName.isEmpty())
        return fileName;
    const QString added = filterExtensions(chosenFilter).value(0);
    if (added.isEmpty())
        return fileName;
    const QString name = QFileInfo(fileName).fileName();
    if (name.isEmpty())
        return fileName; // a folder, not a file name
    const QStringList offered = filterExtensions(chosenFilter + QStringLiteral(";;") + allFilters);
    for (const QString &extension : offered) {
        if (name.endsWith(QLatin1Char('.') + extension, Qt::CaseInsensitive))
            return fileName;
    }
    return fileName.endsWith(QLatin1Char('.')) ? fileName + added : fileName + QLatin1Char('.') + added;
}

} // namespace Prompts
