// The read-only profile card of one staff member, opened from the staff register's list.
#pragma once

#include "staff/staffmasterdata.h"

#include <QDialog>

class QPushButton;

class StaffProfileCard : public QDialog
{
    Q_OBJECT

public:
    StaffProfileCard(const StaffMasterData::StaffRecord &record, QWidget *parent);

signals:
    // "Edit Profile Details" was clicked; the card has closed by then.
    void editRequested();
};
