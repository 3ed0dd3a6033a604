// Answers the program's prompts in tests and records each one asked.
#pragma once

#include "core/prompts.h"

#include <QGuiApplication>
#include <QList>
#include <QQueue>
#include <QString>
#include <functional>

class QDialog;

struct RecordedPrompt
{
    QString kind;                      // "message", "open", "save", "directory", "text", "item", "print", "dialog"
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;                     // box title or dialog caption
    QString text;                      // box text or label
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton; // what Enter would choose, when given
    QString directory;                 // starting folder of file dialogs
    QString filter;                    // file dialogs' filter
    // Whether the busy cursor still showed when it was asked: a question
    // answered under the wait cursor looks as if the program were stuck.
    bool busyCursor = QGuiApplication::overrideCursor() != nullptr;
};

// Installed for its lifetime. Unscripted questions get the most cautious
// answer (No, Cancel, an empty file name, a rejected dialog), so a test that
// forgets to script something never blocks and never destroys anything.
class ScriptedPrompts : public PromptHandler
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    // Answers, used in order by prompts of the same kind.
    void answerButton(QMessageBox::StandardButton button) { m_buttons.enqueue(button); }
    void answerFile(const QString &path) { m_files.enqueue(path); }          // open and save dialogs
    void answerDirectory(const QString &path) { m_directories.enqueue(path); }
    void answerText(const QString &text, bool ok = true) { m_texts.enqueue({text, ok}); }
    void answerItem(const QString &item, bool ok = true) { m_items.enqueue({item, ok}); }
    void answerPrint(bool accepted) { m_prints.enqueue(accepted); }
    // The handler drives the dialog (fills fields, clicks buttons) and returns its result.
    void answerDialog(std::function<int(QDialog *)> handler) { m_dialogs.enqueue(std::move(handler)); }

    const QList<RecordedPrompt> &prompts() const { return m_prompts; }
    // Only the message boxes, in order.
    QList<RecordedPrompt> messages() const;
    // The last message box (an empty record when there was none).
    RecordedPrompt lastMessage() const;
    // Titles of all message boxes, in order.
    QStringList messageTitles() const;
    void clear() { m_prompts.clear(); }

    QMessageBox::StandardButton message(QMessageBox::Icon icon, QWidget *parent, const QString &title,
                                        const QString &text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override;
    QString openFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                         const QString &filter) override;
    QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory,
                              QFileDialog::Options options) override;
    QString text(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echo,
                 const QString &initial, bool *ok) override;
    QString item(QWidget *parent, const QString &title, const QString &label, const QStringList &items,
                 int current, bool *ok) override;
    bool print(QPrinter *printer, QWidget *parent) override;
    int dialog(QDialog *dialog) override;

private:
    QList<RecordedPrompt> m_prompts;
    QQueue<QMessageBox::StandardButton> m_buttons;
    QQueue<QString> m_files;
    QQueue<QString> m_directories;
    QQueue<QPair<QString, bool>> m_texts;
    QQueue<QPair<QString, bool>> m_items;
    QQueue<bool> m_prints;
    QQueue<std::function<int(QDialog *)>> m_dialogs;
};
