// The admission form's years: which year's record it edits, and the questions a change of a year on file asks first.
#include "students/studentadmission.h"
#include "ui_studentadmission.h"

#include "core/academicsession.h"
#include "core/clock.h"
#include "core/prompts.h"
#include "students/sessionmovewords.h"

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
        // A year left out between the first year on file and the one held
        // (a promotion that skipped it) can be given on the form.
        if (!recorded.isEmpty()) {
            const QString first = recorded.last(); // latest first
            for (QString session = AcademicSession::next(first);
                 !session.isEmpty() && AcademicSession::compare(session, heldSession) == AcademicSession::Order::Earlier;
                 session = AcademicSession::next(session))
                offerStoredSession(session);
        }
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

bool StudentAdmission::askYear(const StudentRecord &values, SessionMove::Plan *year, SessionMove::Answer *answer)
{
    QString error;
    if (!SessionMove::plan(m_db, isEditMode ? yearChange(values) : newChildChange(values), Clock::today(), year,
                           &error)) {
        Prompts::critical(this, QStringLiteral("Database Error"), error);
        return false;
    }
    *answer = SessionMove::Answer::Change;
    const SessionMove::Question asked = SessionMove::question(*year);
    if (asked.title.isEmpty())
        return true;
    *answer = SessionMove::answerOf(
        Prompts::question(this, asked.title, asked.text, asked.buttons, asked.defaultButton));
    return *answer != SessionMove::Answer::Cancel;
}
