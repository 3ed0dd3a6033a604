// The fee structure master: the 29 fee particulars of a class (or the global default) and session.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class feestructuremaster;
}
QT_END_NAMESPACE

class QKeyEvent;

class feestructuremaster : public QWidget
{
    Q_OBJECT

public:
    explicit feestructuremaster(QWidget *parent = nullptr);
    ~feestructuremaster() override;

    // The refresh the main window runs before every show: the sessions on
    // offer on the day with the institution's proposed, and the target
    // classes with the placeholder chosen.
    void loadClassCombo();

private slots:
    void on_btnLoad_clicked();
    void on_btnSave_clicked();
    void calculateTotal();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initDatabase();
    void loadSessionCombo();
    void loadDefaultParticulars();
    // The stored structure of the loaded class and session onto the fresh
    // grid: each fee on its particular's row, the others in the note.
    void showStoredStructure();

    Ui::feestructuremaster *ui;
    QSqlDatabase m_db;
    // What the grid was last loaded for: Save writes only under these.
    QString m_loadedClass;
    QString m_loadedSession;
    bool m_structureRead = true; // false after a Load whose read failed
    // Each grid row's amount as the Load showed it: Save writes the rows
    // whose amount differs from it.
    QStringList m_shownAmounts;
    // The fees stored under names the grid does not list, counted in the total.
    qint64 m_otherPaise = 0;
};
