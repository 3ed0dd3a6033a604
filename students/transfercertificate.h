// The transfer certificate screen: a student's leaving certificate fetched, previewed, printed or saved as PDF, and recorded.
#pragma once

#include <QSqlDatabase>
#include <QWidget>

QT_BEGIN_NAMESPACE
namespace Ui {
class transfercertificate;
}
QT_END_NAMESPACE

class QShowEvent;
namespace TransferCertificateData {
struct CertificateRecord;
}
namespace TransferCertificateDocument {
struct CertificateValues;
}

class transfercertificate : public QWidget
{
    Q_OBJECT

public:
    explicit transfercertificate(QWidget *parent = nullptr);
    ~transfercertificate() override;

protected:
    void showEvent(QShowEvent *event) override;

public slots:
    void on_cmbTheme_currentIndexChanged(int index);
    void on_btnFetchDetails_clicked();
    void generatePreviewHTML();
    void on_btnSavePrint_clicked();
    void on_btnExportPdf_clicked();
    void on_btnClear_clicked();

private:
    void initDatabase();
    void loadStudentCombo();
    TransferCertificateDocument::CertificateValues formValues(const QString &admissionNo) const;
    QString generateSchoolStyleHTML(const QString &instName, const QString &tagline, const QString &affiliation,
                                    const QString &address, const QString &logoUrl, const QString &admissionNo);
    QString generateCollegeStyleHTML(const QString &instName, const QString &tagline, const QString &affiliation,
                                     const QString &address, const QString &logoUrl, const QString &admissionNo);
    // True when a student is fetched, a number typed and every typed text
    // fit to be recorded and printed; warns otherwise.
    bool readyForOutput();
    // The certificate as the form holds it, under the fetched student.
    TransferCertificateData::CertificateRecord certificateRecord() const;
    // Records the certificate under the fetched student; false (after telling
    // the operator why) when nothing could be recorded.
    bool recordCertificate();

    Ui::transfercertificate *ui;
    QSqlDatabase m_db;
    // The admission number of the student whose particulars the form holds.
    // The picker may have moved on since the fetch; the certificate, its file
    // name and its record belong to this student.
    QString m_fetchedAdmissionNo;
    // The page as last rendered into the preview: what goes on paper or PDF.
    QString m_previewHtml;
};
