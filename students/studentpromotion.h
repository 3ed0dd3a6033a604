// Student promotion: moves the ticked students of a class and section to another session, class and section at once.
#pragma once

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
    // Fills both session boxes (keeping the sessions chosen).
    void loadSessionCombos();
    // The target session follows the source: the session after it.
    void proposeNextSession(const QString &fromSession);

    Ui::studentpromotion *ui;
    QSqlDatabase m_db;
};
