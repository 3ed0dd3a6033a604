// The modal card of one student shown from the admission register: photo, name, class and eight details.
#include "students/studentprofilecard.h"

#include "core/plaintextlabel.h"
#include "students/studentphoto.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Text of a stored value, or an em dash when that text is empty, so an unfilled detail shows a
// visible mark instead of a blank cell.
QString shownValue(const QVariant &value)
{
    const QString text = value.toString();
    return text.isEmpty() ? QStringLiteral("\u2014") : text;
}

} // namespace

// The whole card is built here from the record as passed; nothing is read again later, so the card
// keeps showing these values even if the stored record changes while it is open.
StudentProfileCard::StudentProfileCard(const StudentAdmissionData::StudentRecord &record, QWidget *parent)
    : QDialog(parent)
{
    const QString admissionNo = record.value(QStringLiteral("admission_no")).toString();
    setObjectName(QStringLiteral("studentProfileCard"));
    // The title ends with the admission number; an empty number leaves just "Student Profile - ".
    setWindowTitle(QStringLiteral("Student Profile - ") + admissionNo);
    setFixedSize(540, 720);
    setStyleSheet(QStringLiteral("QDialog { background-color: #F8FAFC; }"));
    // Application modality blocks every window of the program while the card is open, not only its
    // parent.
    setWindowModality(Qt::ApplicationModal);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(25, 25, 25, 25);

    // Header: photo, then name and class beside it.
    auto *header = new QHBoxLayout;
    auto *photo = new QLabel(this);
    photo->setObjectName(QStringLiteral("lblProfilePhoto"));
    photo->setFixedSize(120, 120);
    photo->setStyleSheet(QStringLiteral("border: 3px solid #6366F1; border-radius: 12px;"));
    // findPhoto falls back to a file of the same name in the photo folder when the stored absolute
    // path no longer exists, and gives empty when neither is found.
    const QString photoPath = StudentPhoto::findPhoto(record.value(QStringLiteral("photo_path")).toString());
    // An empty path skips loading. A file that is not a readable image also yields a null pixmap,
    // so both cases show "No Photo".
    const QPixmap picture = photoPath.isEmpty() ? QPixmap() : QPixmap(photoPath);
    if (!picture.isNull()) {
        // The picture is fitted inside 120 by 120 with its shape kept: a 300 by 200 image becomes
        // 120 by 80.
        photo->setPixmap(picture.scaled(120, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        photo->setText(QStringLiteral("No Photo"));
        photo->setAlignment(Qt::AlignCenter);
    }
    header->addWidget(photo);

    auto *titles = new QVBoxLayout;
    // Stored values are shown as written, never read as markup.
    auto *name = plainTextLabel(record.value(QStringLiteral("student_name")).toString(), this);
    name->setObjectName(QStringLiteral("lblProfileName"));
    name->setStyleSheet(QStringLiteral("font-size: 24px; font-weight: 700;"));
    name->setWordWrap(true);
    // Empty class or section values still fill the pattern, giving "Class  • Section ".
    auto *classLine = plainTextLabel(QStringLiteral("Class %1 \u2022 Section %2")
                                         .arg(record.value(QStringLiteral("class")).toString(),
                                              record.value(QStringLiteral("section")).toString()),
                                     this);
    classLine->setObjectName(QStringLiteral("lblProfileClass"));
    classLine->setStyleSheet(QStringLiteral("font-size: 14px; color: #64748B;"));
    // Stretches above and below the name and class line centre them vertically against the
    // 120-pixel photo.
    titles->addStretch();
    titles->addWidget(name);
    titles->addWidget(classLine);
    titles->addStretch();
    header->addLayout(titles);
    header->addStretch();
    layout->addLayout(header);

    // The eight details.
    auto *details = new QGroupBox(QStringLiteral("Student Information"), this);
    details->setObjectName(QStringLiteral("grpProfileDetails"));
    auto *grid = new QGridLayout(details);
    grid->setSpacing(12);
    // Each caption is paired with its column name. The column name also names the value label as
    // lblProfileValue_ followed by the column, so renaming a column renames that object.
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("Admission No"), QStringLiteral("admission_no")},
        {QStringLiteral("Mobile"), QStringLiteral("mobile")},
        {QStringLiteral("Email"), QStringLiteral("email")},
        {QStringLiteral("Father's Name"), QStringLiteral("father_name")},
        {QStringLiteral("Date of Birth"), QStringLiteral("dob")},
        {QStringLiteral("Blood Group"), QStringLiteral("blood_group")},
        {QStringLiteral("Aadhar No"), QStringLiteral("aadhar_no")},
        {QStringLiteral("Current Address"), QStringLiteral("current_address")},
    };
    for (int row = 0; row < rows.size(); ++row) {
        auto *title = new QLabel(rows.at(row).first + QLatin1Char(':'), details);
        title->setStyleSheet(QStringLiteral("font-weight: 600; color: #475569;"));
        // Values pass through shownValue, so an empty field shows a dash. The text can be selected
        // with the mouse for copying.
        auto *value = plainTextLabel(shownValue(record.value(rows.at(row).second)), details);
        value->setObjectName(QStringLiteral("lblProfileValue_") + rows.at(row).second);
        value->setWordWrap(true);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(title, row, 0);
        grid->addWidget(value, row, 1);
    }
    // Only the value column takes spare width, so captions stay as narrow as their text.
    grid->setColumnStretch(1, 1);
    layout->addWidget(details);
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("btnProfileClose"));
    m_close->setStyleSheet(QStringLiteral(
        "background-color: #F1F5F9; color: #475569; padding: 10px 24px; border-radius: 8px;"));
    m_edit = new QPushButton(QStringLiteral("Edit Record"), this);
    m_edit->setObjectName(QStringLiteral("btnProfileEdit"));
    m_edit->setStyleSheet(QStringLiteral(
        "background-color: #6366F1; color: white; padding: 10px 24px; border-radius: 8px;"));
    // With auto-default off, pressing Enter in the card does not trigger Close or Edit Record by
    // itself.
    for (QPushButton *button : {m_close, m_edit}) {
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
    }
    buttons->addWidget(m_close);
    buttons->addWidget(m_edit);
    layout->addLayout(buttons);

    // Rejecting closes the card with the Rejected result. Edit Record is left unconnected here.
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
}
