// The subject master screen: adds, edits and deletes the subjects of each class.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class subjectmaster;
}
QT_END_NAMESPACE

class subjectmaster : public QWidget
{
    Q_OBJECT

public:
    explicit subjectmaster(QWidget *parent = nullptr);
    ~subjectmaster() override;

    void loadClassCombo();
    void loadSubjectData();
    void initDatabase();

public slots:
    void on_btnSaveSubject_clicked();
    void on_btnDeleteSubject_clicked();
    void on_tableSubjects_cellDoubleClicked(int row, int column);

protected:
    // Every showing refills the class choice and the list.
    void showEvent(QShowEvent *event) override;

private:
    // Puts a listed subject into the form and makes it the target of the next save.
    void loadSubjectForEdit(const QString &id, const QString &className, const QString &name,
                            const QString &code);
    void resetForm();

    Ui::subjectmaster *ui;
    QSqlDatabase m_db;
    // The subject being edited, or -1 while a new one is being added.
    int editSubjectId = -1;
};
