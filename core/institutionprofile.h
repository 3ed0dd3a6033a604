// The institution profile screen: identity, access code, contacts, session, logo and dashboard banner.
#pragma once

#include <QPointer>
#include <QRect>
#include <QSqlDatabase>
#include <QWidget>

class QAction;
class QParallelAnimationGroup;
class QShowEvent;

QT_BEGIN_NAMESPACE
namespace Ui {
class InstitutionProfile;
}
QT_END_NAMESPACE

class InstitutionProfile : public QWidget
{
    Q_OBJECT

public:
    explicit InstitutionProfile(QWidget *parent);
    ~InstitutionProfile() override;

signals:
    // Emitted after a successful save, once the success box has been closed.
    void profileUpdated();

protected:
    // Every show reloads the stored record (dropping unsaved edits) and
    // plays the fade-and-slide-in.
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnBrowseLogo_clicked();
    void on_btnBrowseBanner_clicked();
    void on_btnSaveProfile_clicked();

private:
    void initDatabase();
    void loadProfile();
    // Fills the session box: the sessions around today and the stored one,
    // showing the stored one, or today's session when none is stored.
    void loadSessions(const QString &storedSession);
    void toggleAccessCodeEcho();
    // The code field never shows the stored code: it starts empty, and its
    // placeholder and the remove box tell whether a code is set.
    void showAccessCodeState(bool codeSet);
    void playShowAnimation();

    Ui::InstitutionProfile *ui;
    QSqlDatabase m_db;
    QAction *m_eyeAction = nullptr;
    QPointer<QParallelAnimationGroup> m_showAnimation;
    QRect m_restingGeometry;
};
