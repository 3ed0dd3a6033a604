// The words of a student's year: the question each kind of change asks, the answers its buttons give, and what is said after.
#pragma once

#include "students/sessionmove.h"

#include <QMessageBox>

// The rule (sessionmove.h) says what a change is; these say it to the
// office. Every question names the years concerned, the classes before and
// after, what the years hold and what they owe before and after (money paid
// above what is owed counted as the fee counter shows it), and its default
// button changes nothing.
namespace SessionMove {

struct Question
{
    QString title; // empty: the plan asks nothing
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
};

// The question a plan asks on its writer's screen (Plan::asks()).
Question question(const Plan &plan);

// The answer a button of the plan's question gives.
Answer answerOf(QMessageBox::StandardButton button);

// The question before a promotion that leaves a year out or enters a year
// that is over (title empty when it asks none): the students ticked, from
// the session fetched into the target, and what they will owe for it after
// (promotionDueAfter). Yes promotes, No (the default) changes nothing.
bool promotionAsks(const Promotion &promotion, const QDate &today);
Question promotionQuestion(const Promotion &promotion, qint64 totalDueAfterPaise, const QDate &today);

// What the success words add after a change was saved: the year the student
// now holds, with the class, section and roll number, and what became of
// the years on file (`applied`); empty when the year was not touched.
QString savedText(const Plan &plan, Answer answer, const Applied &applied);

// What is said of a new child's year: "Admitted into 2027-2028." (with the
// day it begins, for a session not begun).
QString admittedIntoText(const QString &session, const QDate &today);

// ---- Words the rule says (sessionmove.cpp) ----------------------------------------

// "2 receipts (₹ 3000.00) and 12 marks", or "nothing".
QString holdingsText(const Holdings &holdings);
// A record that is not there any more.
QString goneText(const QString &admissionNo);
// A year removed: "The 2027-2028 record of Asha (A1), Class 7 - A, was
// removed: nothing was recorded in it. Its dues of ₹ 4100.00 are no longer owed."
QString removedText(const QString &name, const QString &admissionNo, const Year &year);
// A move back refused: a later year holds receipts or marks.
QString moveBackRefusedText(const Plan &plan);
// The year left not removed: it holds receipts or marks.
QString leftYearRefusedText(const Plan &plan);
// An earlier year corrected alone, or a year not on file given alone.
QString correctedText(const Plan &plan);
// The year left kept on a move forward.
QString keptText(const Plan &plan);
// The years were changed on another desk since the question.
QString overtakenText(const Plan &plan);
// A student of a promotion whose year is not the one fetched.
QString promotionRefusedText(const Plan &plan, const QString &fromSession);

} // namespace SessionMove
