// The access-code lock asked once at start-up when a code is set.
#pragma once

#include <QDialog>

QT_BEGIN_NAMESPACE
namespace Ui {
class PinDialog;
}
QT_END_NAMESPACE

class PinDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PinDialog(QWidget *parent);
    ~PinDialog() override;

    // Esc or a close request: the lock is dismissed and the program ends
    // (the caller sees QDialog::Rejected and stops start-up).
    void reject() override;

    // Set once the lock has been passed: the code is asked at most once per
    // process. Tests clear it between cases.
    static bool passedThisRun();
    static void setPassedThisRun(bool passed);

private slots:
    void on_btnUnlock_clicked();

private:
    Ui::PinDialog *ui;
};
