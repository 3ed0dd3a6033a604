// The modal card of one student shown from the admission register: photo, name, class and eight details.
#pragma once

#include "students/studentadmissiondata.h"

#include <QDialog>

class QPushButton;

class StudentProfileCard : public QDialog
{
    Q_OBJECT

public:
    // The card of the record, as stored at this moment. Its parent is the
    // admission screen, whose style sheet it shares.
    StudentProfileCard(const StudentAdmissionData::StudentRecord &record, QWidget *parent);

    // "Close" rejects the card; what "Edit Record" does is the caller's.
    QPushButton *closeButton() const { return m_close; }
    QPushButton *editButton() const { return m_edit; }

private:
    QPushButton *m_close = nullptr;
    QPushButton *m_edit = nullptr;
};
