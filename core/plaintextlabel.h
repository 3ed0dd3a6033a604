// Labels that show stored or typed values: the text as written, never read as markup.
#pragma once

#include <QString>

class QLabel;
class QWidget;

// A label whose text is plain text: a name such as "<b>x</b>" or
// "<img src=...>" shows as those characters (and loads nothing).
QLabel *plainTextLabel(const QString &text, QWidget *parent = nullptr);
