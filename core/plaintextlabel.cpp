// Labels that show stored or typed values: the text as written, never read as markup.
#include "core/plaintextlabel.h"

#include <QLabel>

QLabel *plainTextLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}
