// The transfer certificate as a document: the institution's heading, the school and college styles, the page.
#pragma once

#include "core/documents.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace TransferCertificateDocument {

// The heading of the certificate, from the institution profile with a fixed
// fallback for each value the profile lacks.
struct InstitutionHeading
{
    QString name = QStringLiteral("Institution Name");
    QString tagline = QStringLiteral("SENIOR SECONDARY");
    QString affiliation = QStringLiteral("Institution Affiliation");
    QString address = QStringLiteral("Institution Address");
    QString logoUrl; // the logo file's local-file URL; empty for no logo
};

// Row 1 of institution_profile: each value that is not empty replaces its
// fallback; the address's line breaks become ", "; the logo counts only when
// its path names an existing file. A missing row or a failed read leaves the
// fallbacks.
InstitutionHeading loadHeading(const QSqlDatabase &db);

// The certificate's values as they stand in the form.
struct CertificateValues
{
    QString pupilName;
    QString fatherName;
    QString motherName;
    QString birthDate; // as the form shows it
    QString className;
    QString tcNo;
    QDate issueDate;
    QString reason;
    QString conduct;
    QString result;
    QString admissionNo;
};

// The complete HTML page of each style. Every value is escaped, so a name or
// reason holding "<" or "&" prints as typed and cannot change the page.
QString schoolStyleHtml(const InstitutionHeading &heading, const CertificateValues &values);
QString collegeStyleHtml(const InstitutionHeading &heading, const CertificateValues &values);

// One A4 portrait page.
PageSetup certificatePage();

// Prints the certificate on the printer's first page. A certificate is one
// sheet: when long values would push its end onto a second page, the whole
// page is drawn smaller, just enough to fit.
void printCertificate(const QString &html, QPrinter *printer);

// Writes the certificate as a one-page PDF file. False when the file cannot
// be written.
bool writeCertificatePdf(const QString &html, const QString &filePath);

} // namespace TransferCertificateDocument
