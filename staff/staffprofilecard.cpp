// The read-only profile card of one staff member, opened from the staff register's list.
#include "staff/staffprofilecard.h"

#include "core/plaintextlabel.h"
#include "core/textformat.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace StaffMasterData;

namespace {

// Stored texts are shown as they are, never read as markup.
QLabel *valueLabel(const QString &text, bool wrap = false)
{
    // plainTextLabel is used so that a name or address holding "<" or "&" is shown literally; only
    // the two address rows turn wrapping on.
    QLabel *label = plainTextLabel(text);
    label->setWordWrap(wrap);
    return label;
}

// The label is fixed at kProfilePhotoFrame, so a picture scaled to cover it is clipped at its
// edges rather than widening the header. For example, a 400 x 400 photo becomes 120 x 120 and
// loses 10 pixels on each side, centred by the alignment.
QLabel *photoLabel(const QByteArray &photo)
{
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("lblProfilePhoto"));
    label->setFixedSize(kProfilePhotoFrame);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("border: 2px solid #ccc; background-color: #f8f9fa; border-radius: 5px;"));
    const QImage picture = QImage::fromData(photo);
    // An empty photo and bytes that no image reader can decode both end in the "No Image" text
    // instead of an empty frame.
    if (!photo.isEmpty() && !picture.isNull())
        label->setPixmap(QPixmap::fromImage(coverScaled(picture, kProfilePhotoFrame)));
    else
        label->setText(QStringLiteral("No Image"));
    return label;
}

} // namespace

// Builds the whole card from the record passed in; nothing is read from the database, so the card
// shows the record as it stood when the card was opened.
StaffProfileCard::StaffProfileCard(const StaffRecord &record, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Profile: ") + record.name);
    resize(500, 550);
    setStyleSheet(QStringLiteral("QDialog { background-color: #ffffff; } QLabel { font-size: 14px; }"));

    auto *layout = new QVBoxLayout(this);

    auto *header = new QHBoxLayout;
    header->addWidget(photoLabel(record.photo));
    // The name in capitals and the designation share one label, one per line; an empty designation
    // leaves the second line blank.
    QLabel *nameLabel = valueLabel(QStringLiteral("👤 ") + record.name.toUpper() + QLatin1Char('\n') + record.designation);
    nameLabel->setObjectName(QStringLiteral("lblProfileName"));
    nameLabel->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: bold; color: #333;"));
    nameLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->addWidget(nameLabel);
    header->addStretch();
    layout->addLayout(header);

    auto *details = new QGroupBox(QStringLiteral("Comprehensive Details"));
    details->setObjectName(QStringLiteral("grpProfileDetails"));
    details->setStyleSheet(QStringLiteral(
        "QGroupBox { font-weight: bold; border: 1px solid #ccc; border-radius: 6px; padding-top: 15px; }"));
    auto *form = new QFormLayout(details);
    form->setVerticalSpacing(12);
    // The row captions are fixed strings whose <b> tags QLabel renders as bold; only the stored
    // values go through valueLabel as plain text.
    form->addRow(QStringLiteral("<b>Staff ID:</b>"), valueLabel(QString::number(record.id)));
    form->addRow(QStringLiteral("<b>Qualification:</b>"), valueLabel(record.qualification));
    form->addRow(QStringLiteral("<b>Mobile:</b>"), valueLabel(record.mobile));
    form->addRow(QStringLiteral("<b>Email:</b>"), valueLabel(record.email));
    form->addRow(QStringLiteral("<b>Gender:</b>"), valueLabel(record.gender));
    form->addRow(QStringLiteral("<b>Date of Birth:</b>"), valueLabel(record.dob));
    form->addRow(QStringLiteral("<b>Date of Joining:</b>"), valueLabel(record.doj));
    form->addRow(QStringLiteral("<b>Basic Salary:</b>"), valueLabel(formatRupees(record.basicSalary)));
    form->addRow(QStringLiteral("<b>Current Address:</b>"), valueLabel(record.currentAddress, true));
    form->addRow(QStringLiteral("<b>Perm. Address:</b>"), valueLabel(record.permanentAddress, true));
    layout->addWidget(details);

    auto *editButton = new QPushButton(QStringLiteral("✏️ Edit Profile Details"));
    editButton->setObjectName(QStringLiteral("btnEditProfile"));
    editButton->setStyleSheet(QStringLiteral(
        "QPushButton { background-color: #28a745; color: white; font-weight: bold; font-size: 14px; "
        "border-radius: 5px; padding: 10px; }QPushButton:hover { background-color: #218838; }"));
    layout->addWidget(editButton);
    // accept closes the card with an Accepted result before editRequested is emitted, so whoever
    // opens the editor on that signal does so with the card already gone.
    connect(editButton, &QPushButton::clicked, this, [this] {
        accept();
        emit editRequested();
    });

    // 550 pixels are too few once an address wraps: the layout then squeezed
    // the wrapped lines to one. The card grows to what its width needs.
    ensurePolished();
    // totalHeightForWidth measures the layout at the card's present width of 500, wrapped address
    // lines included; std::max keeps the 550 when that is enough, and only the height ever
    // changes.
    resize(width(), std::max(height(), layout->totalHeightForWidth(width())));
}
