// The admission form's years: which year's record it edits, and the questions a change of a year on file asks first.
#include "students/studentadmission.h"
#include "ui_studentadmission.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/prompts.h"

using namespace StudentAdmissionData;

void StudentAdmission::takeHeldYear(const QString &admissionNo, const QString &heldSession)
{
    QString error;
    // A failed read leaves the year unrecorded: the save reads it again.
    if (!SessionMove::readRecordedYear(m_db, admissionNo, heldSession, &m_heldYear, &error))
        m_heldYear = SessionMove::Year();
    m_heldYear.session = heldSession;
    // Every year on file can be chosen, to correct its class; the box's own
    // sessions may not reach back that far.
    QStringList recorded;
    if (SessionMove::readRecordedSessions(m_db, admissionNo, &recorded, &error)) {
        for (const QString &session : std::as_const(recorded))
            offerStoredSession(session);
    }
}

void StudentAdmission::showEditedYear()
{
    QLabel *line = ui->lblEditedYear;
    if (!isEditMode) {
        line->clear();
        line->setVisible(false);
        return;
    }
    const QString chosen = ui->cmbSession->currentText();
    SessionMove::Year year;
    QString error;
    const bool recorded =
        SessionMove::readRecordedYear(m_db, ui->txtAdmissionNo->text(), chosen, &year, &error) && year.recorded;
    line->setText(editedYearText(m_heldYear, chosen, recorded));
    line->setVisible(true);
}

bool StudentAdmission::askYearChange(StudentRecord *values, YearChoice *years, QString *keptWords)
{
    const QString admissionNo = values->value(QStringLiteral("admission_no")).toString();
    const QString session = values->value(QStringLiteral("session")).toString();
    QString heldSession;
    QString name;
    QString error;
    if (!SessionMove::readCurrent(m_db, admissionNo, &heldSession, &name, &error)) {
        if (error.isEmpty())
            return true; // the record is gone: the save says so
        Prompts::critical(this, QStringLiteral("Database Error"), error);
        return false;
    }
    const SessionMove::Direction direction = SessionMove::direction(heldSession, session);
    if (direction == SessionMove::Direction::Forward || direction == SessionMove::Direction::Unordered)
        return askLeftYear(admissionNo, name, heldSession, session, &years->leftYear, keptWords);

    SessionMove::ClassChange change;
    if (!SessionMove::readClassChange(m_db, admissionNo, session, values->value(QStringLiteral("class")).toString(),
                                      values->value(QStringLiteral("section")).toString(),
                                      values->value(QStringLiteral("roll_no")).toString(), Clock::today(), &change,
                                      &error)) {
        Prompts::critical(this, QStringLiteral("Database Error"), error);
        return false;
    }
    if (!change.year.recorded)
        return true; // back to a session not on file: the move says what it did
    if (direction == SessionMove::Direction::Same) {
        if (!change.asks())
            return true;
        const QMessageBox::StandardButton answer = Prompts::question(
            this, QStringLiteral("Class Changed"),
            SessionMove::classChangeQuestion(name, admissionNo, change, AcademicSession::next(session)),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
        if (answer == QMessageBox::No) {
            values->insert(QStringLiteral("class"), change.year.className);
            values->insert(QStringLiteral("section"), change.year.section);
            values->insert(QStringLiteral("roll_no"), change.year.rollNo);
        }
        return answer == QMessageBox::Yes || answer == QMessageBox::No;
    }

    // An earlier year on file: corrected alone unless the promotion is
    // undone, which is asked for in so many words.
    SessionMove::Year held;
    if (!SessionMove::readRecordedYear(m_db, admissionNo, heldSession, &held, &error)) {
        Prompts::critical(this, QStringLiteral("Database Error"), error);
        return false;
    }
    held.session = heldSession;
    const QMessageBox::StandardButton answer =
        Prompts::question(this, QStringLiteral("Session Changed"),
                          SessionMove::earlierYearQuestion(name, admissionNo, held, change),
                          QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Discard)
        years->undoLaterYears = true;
    return answer == QMessageBox::Yes || answer == QMessageBox::Discard;
}

bool StudentAdmission::askLeftYear(const QString &admissionNo, const QString &name, const QString &fromSession,
                                   const QString &toSession, SessionMove::LeftYear *leftYear, QString *keptWords)
{
    QString error;
    SessionMove::Year left;
    if (!SessionMove::readYear(m_db, admissionNo, fromSession, Clock::today(), &left, &error)) {
        Prompts::critical(this, QStringLiteral("Database Error"), error);
        return false;
    }
    if (!left.recorded)
        return true; // no year on file to keep or remove
    const QMessageBox::StandardButton answer =
        Prompts::question(this, QStringLiteral("Session Changed"),
                          SessionMove::leftYearQuestion(name, admissionNo, left, toSession),
                          QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Yes) {
        *keptWords = SessionMove::keptText(name, left);
        return true;
    }
    if (answer == QMessageBox::Discard) {
        *leftYear = SessionMove::LeftYear::Remove;
        return true;
    }
    return false;
}
