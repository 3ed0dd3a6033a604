// The fee collection counter: pick a student, fill the cart from the fee structure, take the payment as a receipt.
#pragma once

#include "core/dashboard.h"
#include "core/proposedsession.h"
#include "fees/feedues.h"

#include <QList>
#include <QModelIndex>
#include <QSqlDatabase>
#include <QWidget>

#include <optional>

QT_BEGIN_NAMESPACE
namespace Ui {
class feecollection;
}
QT_END_NAMESPACE

class QComboBox;
class QLabel;
class QLineEdit;
class QShowEvent;
class QSqlQueryModel;
class QTableView;

namespace FeeLedger {
struct CartLine;
struct Student;
struct Totals;
}
namespace FeeCollectionData {
class StudentChoiceModel;
}

class feecollection : public QWidget
{
    Q_OBJECT

public:
    explicit feecollection(QWidget *parent = nullptr);
    ~feecollection() override;

    // Refills the student box and leaves it on its placeholder; nothing else
    // on the screen changes.
    void loadStudentCombo();

private slots:
    void on_btnAddFee_clicked();
    void on_btnSaveReceipt_clicked();
    void on_btnClear_clicked();
    void onStudentNameSelected(int index);
    void onFeeGroupSelected(int index);
    void fetchStudentDetails(QString admNo);
    void calculateBalance();
    void onSearchTextChanged(QString text);
    void onStudentDoubleClicked(QModelIndex index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void initDatabase();
    // Offers the next transaction number, with the day of the date field.
    void generateTransactionNumber();
    // The number offered takes the day of the date field when it changes.
    void followTransactionDate();
    void setupSearchWidgets();
    void refreshAll();
    void loadStudentSearch(const QString &text);
    void loadFeeHeads();
    // False when the head could not be stored; the operator has been told.
    bool saveCustomFeeHead(const QString &name, qint64 paise);
    // A line added by hand: a fee charged on this receipt.
    void addFeeRow(const QString &name, qint64 paise);
    // A fee charged on an earlier receipt of the session (a carried line) is
    // filled without a delete button: it stays owed until paid.
    void fillFeeRow(int row, const FeeLedger::CartLine &line);
    // Fills the cart and the previously-paid figure of the student's session.
    void loadFeeCart(const FeeLedger::Student &student, const QString &session);
    // The session box's choice: the session the counter works on for the
    // student on it.
    void onSessionChosen();
    // The session box's items, showing `current`.
    void showSessions(const QStringList &sessions, const QString &current);
    // The box while no student is on the counter: the school's sessions
    // (FeeLedger::counterSessions) on a day, the school's session of the day
    // proposed. A choice made there stays; an untouched proposal follows the
    // day (offerSessions).
    SessionsOfDay generalSessions();
    // The box without a student proposes the day's session anew.
    void proposeGeneralSession();
    // What the student on the counter still owes in other sessions, beside
    // the student's details, with what other sessions were paid above what
    // they owe; nothing shown without a student.
    void showArrears(const std::optional<QList<FeeDues::StudentSession>> &owing,
                     const QList<FeeDues::StudentSession> &paidAbove = {});
    void loadPreviouslyPaid(const QString &admissionNo, const QString &session);
    void forgetStudent();
    // A read for the student failed: the words go where the cart would be,
    // the figures read "Not read", and the counter takes no payment until
    // the student is picked again and read whole.
    void showReadFailure(const QString &words);
    // The word over an empty cart: why it is empty. Shown while the cart
    // holds no line and the student's class and session have no fee
    // structure (nor a global one); empty text hides it.
    void setCartNotice(const QString &text);
    void showCartNotice();
    FeeLedger::Totals currentTotals() const;
    // The cart's lines of the fee structure, as the cart shows them.
    QList<FeeLedger::CartLine> structureLines() const;
    std::optional<DashboardDataMark> dataMark() const;
    // Whether the list shows what a read for this (trimmed) text would give
    // now: nothing was written since it was filled for the same text. For
    // an empty text it holds every student.
    bool listIsCurrent(const std::optional<DashboardDataMark> &mark, const QString &trimmedText) const;

    Ui::feecollection *ui;
    QSqlDatabase m_db;
    QComboBox *sessionCombo = nullptr;
    QLineEdit *searchEdit = nullptr;
    QTableView *studentView = nullptr;
    QSqlQueryModel *studentModel = nullptr;
    QLabel *m_cartNotice = nullptr;
    // What the cart's session was paid above what it owes (the net payable
    // stops at 0): shown while there is any.
    QLabel *m_paidAbove = nullptr;

    // The student the cart belongs to (admission number as stored) and the
    // session its cart and previously-paid figure were computed for; empty
    // while no typed number matches a student.
    QString m_studentAdmissionNo;
    QString m_cartSession;
    // The cart holds the latest receipt's lines of a session whose class is
    // not recorded (FeeDues::Basis).
    bool m_fromLatestReceipt = false;
    // Why the figures of the number typed could not be read; empty while
    // every read for it succeeded.
    QString m_readFailure;

    // The transaction number last offered in txtTransactionNo: a reference
    // still equal to it at the save is the program's number (see
    // FeeReceipts::Receipt::offeredRefNo); anything else was typed.
    QString m_offeredTransactionNo;

    // The student box and list are read when the file has changed since
    // they were last filled (a write on this connection, another desk's
    // commit, the schema, the day), not again at each show and activation
    // of one opening: a school's thousands of students are read once per
    // opening, and the box is filled from the list's read when the list
    // shows every student.
    std::optional<DashboardDataMark> m_comboMark;
    std::optional<DashboardDataMark> m_listMark;
    // The fee heads alike: read again only when the file has changed since.
    std::optional<DashboardDataMark> m_feeHeadsMark;
    int m_feeHeadsCount = 0;   // the box's items after that read
    QString m_listText;   // the search text the list was filled for, trimmed
    // The student box's items.
    FeeCollectionData::StudentChoiceModel *m_studentChoices = nullptr;
};
