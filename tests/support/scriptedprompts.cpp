// Answers the program's prompts in tests and records each one asked.
#include "support/scriptedprompts.h"

#include <QDialog>

ScriptedPrompts::ScriptedPrompts()
{
    // Replaces whatever handler was installed, and the one before is not kept, so after
    // destruction no handler is installed at all.
    Prompts::setHandler(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    // Only while it is still the installed one, so a ScriptedPrompts made later and still alive
    // keeps its place when an earlier one is destroyed.
    if (Prompts::handler() == this)
        Prompts::setHandler(nullptr);
}

QList<RecordedPrompt> ScriptedPrompts::messages() const
{
    // A copy filtered on kind, built anew on each call; lastMessage and messageTitles both go
    // through it.
    QList<RecordedPrompt> result;
    for (const RecordedPrompt &prompt : m_prompts) {
        if (prompt.kind == QLatin1String("message"))
            result << prompt;
    }
    return result;
}

RecordedPrompt ScriptedPrompts::lastMessage() const
{
    const QList<RecordedPrompt> all = messages();
    return all.isEmpty() ? RecordedPrompt() : all.last();
}

QStringList ScriptedPrompts::messageTitles() const
{
    QStringList titles;
    for (const RecordedPrompt &prompt : messages())
        titles << prompt.title;
    return titles;
}

QMessageBox::StandardButton ScriptedPrompts::message(QMessageBox::Icon icon, QWidget *, const QString &title,
                                                     const QString &text, QMessageBox::StandardButtons buttons,
                                                     QMessageBox::StandardButton defaultButton)
{
    RecordedPrompt prompt;
    prompt.kind = QStringLiteral("message");
    prompt.icon = icon;
    prompt.title = title;
    prompt.text = text;
    prompt.buttons = buttons;
    prompt.defaultButton = defaultButton;
    m_prompts << prompt;

    // A scripted button is returned as queued, even when the box does not offer it.
    if (!m_buttons.isEmpty())
        return m_buttons.dequeue();
    if (buttons == QMessageBox::Ok || buttons == QMessageBox::NoButton)
        return QMessageBox::Ok;
    // Otherwise the first of these that the box offers: Yes|No gives No and Save|Discard|Cancel
    // gives Cancel, while a box of Yes alone gives NoButton.
    for (QMessageBox::StandardButton cautious : {QMessageBox::No, QMessageBox::Cancel, QMessageBox::Abort,
                                                 QMessageBox::Close, QMessageBox::Ok}) {
        if (buttons.testFlag(cautious))
            return cautious;
    }
    return QMessageBox::NoButton;
}

static RecordedPrompt filePrompt(const char *kind, const QString &caption, const QString &directory,
                                 const QString &filter)
{
    RecordedPrompt prompt;
    prompt.kind = QString::fromLatin1(kind);
    prompt.title = caption;
    prompt.directory = directory;
    prompt.filter = filter;
    return prompt;
}

QString ScriptedPrompts::openFileName(QWidget *, const QString &caption, const QString &directory,
                                      const QString &filter)
{
    m_prompts << filePrompt("open", caption, directory, filter);
    // Open and save dialogs draw on one queue, so answers go to them in asking order whichever
    // kind asks; with none left the name is empty.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedPrompts::saveFileName(QWidget *, const QString &caption, const QString &directory,
                                      const QString &filter)
{
    m_prompts << filePrompt("save", caption, directory, filter);
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedPrompts::existingDirectory(QWidget *, const QString &caption, const QString &directory,
                                           QFileDialog::Options)
{
    m_prompts << filePrompt("directory", caption, directory, QString());
    return m_directories.isEmpty() ? QString() : m_directories.dequeue();
}

QString ScriptedPrompts::text(QWidget *, const QString &title, const QString &label, QLineEdit::EchoMode,
                              const QString &initial, bool *ok)
{
    RecordedPrompt prompt;
    prompt.kind = QStringLiteral("text");
    prompt.title = title;
    prompt.text = label;
    m_prompts << prompt;
    // ok is written without a check, so callers must pass a valid pointer. Unscripted, the input
    // counts as cancelled and the initial text comes back.
    if (m_texts.isEmpty()) {
        *ok = false;
        return initial;
    }
    const auto answer = m_texts.dequeue();
    *ok = answer.second;
    return answer.first;
}

QString ScriptedPrompts::item(QWidget *, const QString &title, const QString &label, const QStringList &items,
                              int current, bool *ok)
{
    RecordedPrompt prompt;
    prompt.kind = QStringLiteral("item");
    prompt.title = title;
    prompt.text = label;
    m_prompts << prompt;
    if (m_items.isEmpty()) {
        *ok = false;
        // QStringList::value gives an empty string when current is out of range.
        return items.value(current);
    }
    const auto answer = m_items.dequeue();
    *ok = answer.second;
    return answer.first;
}

bool ScriptedPrompts::print(QPrinter *, QWidget *)
{
    RecordedPrompt prompt;
    prompt.kind = QStringLiteral("print");
    m_prompts << prompt;
    // An unscripted print dialog is declined.
    return m_prints.isEmpty() ? false : m_prints.dequeue();
}

int ScriptedPrompts::dialog(QDialog *dialog)
{
    RecordedPrompt prompt;
    prompt.kind = QStringLiteral("dialog");
    prompt.title = dialog->windowTitle();
    m_prompts << prompt;
    // An unscripted dialog is recorded but never driven, and counts as rejected.
    if (m_dialogs.isEmpty())
        return QDialog::Rejected;
    // The handler's return value becomes the dialog's result exactly as given.
    return m_dialogs.dequeue()(dialog);
}
