// What a list that reads its rows as they come into view tells when that read fails.
#pragma once

#include "support/scriptedprompts.h"

#include <QMessageBox>
#include <QString>

// Empty when the prompts hold one message, and it is the list's "Load Error"
// telling that rows could not be read and are shown blank; else what was
// asked instead.
inline QString rowsNotReadToldOnce(const ScriptedPrompts &prompts)
{
    const QList<RecordedPrompt> messages = prompts.messages();
    if (messages.size() != 1)
        return QStringLiteral("%1 messages: %2").arg(messages.size()).arg(prompts.messageTitles().join(QLatin1String(", ")));
    const RecordedPrompt &told = messages.first();
    if (told.icon != QMessageBox::Critical || told.title != QLatin1String("Load Error")
        || !told.text.startsWith(QLatin1String("Some rows of the list could not be read and are shown blank.\n\n")))
        return told.title + QLatin1String(": ") + told.text;
    return QString();
}
