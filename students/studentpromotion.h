// Student promotion: moves the ticked students of a class and section to another session, class and section at once.
#pragma once

#include "core/academicsession.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class studentpromotion;
}
QT_END_NAMESPACE

class studentpromotion : public QWidget
{
    Q_OBJECT

public:
    explicit studentpromotion(QWidget *parent = nullptr);
    ~studentpromotion() override;

    // Refills both class lists (and puts both section lists on their
    // placeholders); the main window calls it before every show.
    void loadClassCombos();

public slots:
    void on_btnFetch_clicked();
    void on_btnPromote_clicked();
    void on_cmbFromClass_currentTextChanged(QString className);
    void on_cmbToClass_currentTextChanged(QString className);

private:
    void initDatabase();
    // Fills both session boxes with the sessions on offer on the day, the
    // Session proposing the year to leave (sessionsOfDay) while the clerk
    // has not chosen one, the Next Session the one after it.
    void loadSessionCombos();
    // The sessions the Session box offers on a day, and the one it proposes:
    // the year the chosen class's students still to be promoted stand in
    // (any class's while none is chosen).
    AcademicSession::Choice sessionsOfDay(const QDate &day) const;
    // The target session follows the source: the session after it.
    void proposeNextSession(const QString &fromSession);
    // Lists the students of a class and section in a session; the list
    // keeps that year with it (m_fetched), whatever the boxes show later.
    void fetch(const QString &session, const QString &className, const QString &section);

    Ui::studentpromotion *ui;
    QSqlDatabase m_db;
    // The session, class and section the list in the table was fetched for:
    // a promotion moves the students from that year, and its refetch lists
    // what is left of that class there.
    struct Fetched
    {
        QString session;
        QString className;
        QString section;
    } m_fetched;
};
