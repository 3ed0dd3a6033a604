// The staff register's profile card: what it shows and how "Edit Profile Details" hands the record to the form.
#include "staff/staffmaster.h"
#include "stafftestutil.h"
#include "support/scriptedprompts.h"

#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

using namespace StaffTest;

namespace {

// What the card showed, read while it was open.
struct CardContents
{
    QString title;
    QSize size;
    QString photoText;
    QSize photoPixmap;
    QString nameText;
    QStringList labels;
    QStringList values;
};

// Builds the callback handed to answerDialog. It copies what the open card shows into *contents,
// so that struct must outlive the click that opens the card. It returns Rejected when clickEdit is
// false, and otherwise the dialog's result after its edit button has been clicked.
std::function<int(QDialog *)> readCard(CardContents *contents, bool clickEdit)
{
    // Captures the pointer and the flag by value. Nothing is copied out of the dialog until it is
    // shown and the callback runs.
    return [contents, clickEdit](QDialog *dialog) {
        contents->title = dialog->windowTitle();
        contents->size = dialog->size();
        // Every widget is found by object name, so the card must keep the names lblProfilePhoto,
        // lblProfileName, grpProfileDetails and btnEditProfile.
        auto *photo = dialog->findChild<QLabel *>(QStringLiteral("lblProfilePhoto"));
        contents->photoText = photo->text();
        // Only the size of the photo label's pixmap is kept, which is enough to check how the
        // stored picture was scaled.
        contents->photoPixmap = photo->pixmap().size();
        contents->nameText = dialog->findChild<QLabel *>(QStringLiteral("lblProfileName"))->text();
        auto *group = dialog->findChild<QGroupBox *>(QStringLiteral("grpProfileDetails"));
        // The details group must be laid out with a QFormLayout, whose rows are read top to bottom
        // into the two parallel lists.
        auto *form = qobject_cast<QFormLayout *>(group->layout());
        for (int row = 0; row < form->rowCount(); ++row) {
            // Both the label cell and the field cell of every row are expected to be QLabels.
            // Their text is read raw, so any markup on the labels shows up in the list.
            contents->labels << qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::LabelRole)->widget())->text();
            contents->values << qobject_cast<QLabel *>(form->itemAt(row, QFormLayout::FieldRole)->widget())->text();
        }
        // Returning without touching the card leaves the register form as it was, which the first
        // test checks afterwards.
        if (!clickEdit)
            return int(QDialog::Rejected);
        // The button's handler runs inside this click, so the dialog's result read next already
        // reflects what that handler did.
        dialog->findChild<QPushButton *>(QStringLiteral("btnEditProfile"))->click();
        return dialog->result();
    };
}

} // namespace

// Each test builds its own TestDatabase and ScriptedPrompts before the screen. The card and any
// message boxes are then answered by the script instead of waiting for a user.
class TestStaffProfile : public QObject
{
    Q_OBJECT

private slots:
    void cardShowsStoredParticulars();
    void cardShowsPhotoScaledToCoverItsFrame();
    void editButtonLoadsRecordForUpdate();
    void deletedStaffOpensNothing();
};

// The row is written with raw SQL so the name can carry markup and the e-mail can be a true NULL,
// two things the register's own form would not produce here.
void TestStaffProfile::cardShowsStoredParticulars()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    fixture.exec(QStringLiteral(
        "INSERT INTO staff_master (staff_name, designation, mobile, email, gender, dob, doj, qualification, "
        "current_address, permanent_address, basic_salary) VALUES ('Asha <b>Rao</b>', 'PGT Teacher', '9000000001', "
        "NULL, 'Female', '1980-05-06', '2010-04-01', 'M.Sc', '12 Lake Road', 'Village Kota', 900)"));

    // The register's table already holds the inserted row right after construction, since no
    // reload is requested before the click.
    staffmaster screen;
    auto *table = child<QTableWidget>(&screen, "tableStaff");
    CardContents card;
    prompts.answerDialog(readCard(&card, false));
    // Column 7 of each row holds the button that opens the card. The scripted answer runs during
    // this click, so card is filled once it returns.
    cellButton(table, 0, 7)->click();

    QCOMPARE(card.title, QStringLiteral("Profile: Asha <b>Rao</b>"));
    QCOMPARE(card.size, QSize(500, 550));
    QCOMPARE(card.photoText, QStringLiteral("No Image"));
    // The whole name is upper-cased, tags included, while the designation on the second line keeps
    // its case.
    QCOMPARE(card.nameText, QStringLiteral("👤 ASHA <B>RAO</B>\nPGT Teacher"));
    // Ten rows in a fixed order. Each label carries its own bold markup.
    QCOMPARE(card.labels, (QStringList{QStringLiteral("<b>Staff ID:</b>"), QStringLiteral("<b>Qualification:</b>"),
                                       QStringLiteral("<b>Mobile:</b>"), QStringLiteral("<b>Email:</b>"),
                                       QStringLiteral("<b>Gender:</b>"), QStringLiteral("<b>Date of Birth:</b>"),
                                       QStringLiteral("<b>Date of Joining:</b>"), QStringLiteral("<b>Basic Salary:</b>"),
                                       QStringLiteral("<b>Current Address:</b>"),
                                       QStringLiteral("<b>Perm. Address:</b>")}));
    // The ID is 1 because this is the first row in a fresh table. The NULL e-mail becomes an empty
    // string, and the salary of 900 is shown with the rupee sign and two decimals.
    QCOMPARE(card.values, (QStringList{QStringLiteral("1"), QStringLiteral("M.Sc"), QStringLiteral("9000000001"),
                                       QString(), QStringLiteral("Female"), QStringLiteral("1980-05-06"),
                                       QStringLiteral("2010-04-01"), QStringLiteral("₹ 900.00"),
                                       QStringLiteral("12 Lake Road"), QStringLiteral("Village Kota")}));
    // Closed without editing: the form stays in new-record mode.
    QCOMPARE(screen.currentRecordId(), -1);
    QVERIFY(child<QLineEdit>(&screen, "txtStaffName")->text().isEmpty());
}

// The picture goes through the screen's own upload and save, so it is stored the way the register
// stores pictures rather than as the 400 x 400 file.
void TestStaffProfile::cardShowsPhotoScaledToCoverItsFrame()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;

    staffmaster screen;
    // The file answer must be queued before the upload click, because the file chooser is asked
    // during that click.
    prompts.answerFile(writePicture(fixture.directory(), QStringLiteral("p.png"), QSize(400, 400)));
    child<QPushButton>(&screen, "btnUploadPhoto")->click();
    child<QLineEdit>(&screen, "txtStaffName")->setText(QStringLiteral("Asha Rao"));
    child<QLineEdit>(&screen, "txtMobile")->setText(QStringLiteral("9000000001"));
    QVERIFY(choose(child<QComboBox>(&screen, "cmbDesignation"), QStringLiteral("Clerk")));
    // This save creates the only row, which is row 0 in the table the card is opened from.
    child<QPushButton>(&screen, "btnSaveStaff")->click();

    CardContents card;
    prompts.answerDialog(readCard(&card, false));
    // Scaling the 160-pixel square to cover a 100 x 120 frame takes the larger factor, 120 / 160 =
    // 0.75, giving 120 x 120. The smaller factor, 100 / 160, would leave the height 20 pixels
    // short.
    cellButton(child<QTableWidget>(&screen, "tableStaff"), 0, 7)->click();
    // The stored 160 x 160 picture covers the card's 100 x 120 frame.
    QCOMPARE(card.photoPixmap, QSize(120, 120));
}

// Two rows are used so that opening row 1 proves the record comes from the clicked row and not
// from the first one.
void TestStaffProfile::editButtonLoadsRecordForUpdate()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));
    const int id = insertStaffRow(fixture, QStringLiteral("Binu Das"), QStringLiteral("Accountant"),
                                  QStringLiteral("9000000002"));

    staffmaster screen;
    CardContents card;
    prompts.answerDialog(readCard(&card, true));
    cellButton(child<QTableWidget>(&screen, "tableStaff"), 1, 7)->click();

    QCOMPARE(card.title, QStringLiteral("Profile: Binu Das"));
    // After the edit button, the form carries the clicked record's id, which puts the next save
    // into update mode.
    QCOMPARE(screen.currentRecordId(), id);
    QCOMPARE(child<QLineEdit>(&screen, "txtStaffName")->text(), QStringLiteral("Binu Das"));
    QCOMPARE(child<QComboBox>(&screen, "cmbDesignation")->currentText(), QStringLiteral("Accountant"));

    child<QLineEdit>(&screen, "txtEmail")->setText(QStringLiteral("binu@example.com"));
    child<QPushButton>(&screen, "btnSaveStaff")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    // The row count stays at 2, so the save updated Binu's row instead of inserting a third.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT email FROM staff_master WHERE id = ?"), {id}).toString(),
             QStringLiteral("binu@example.com"));
}

// The table was filled before the DELETE, so row 0 still has its button. The record behind it is
// gone, and the click opens no card and shows no message.
void TestStaffProfile::deletedStaffOpensNothing()
{
    TestDatabase fixture;
    ScriptedPrompts prompts;
    insertStaffRow(fixture, QStringLiteral("Asha Rao"), QStringLiteral("Clerk"), QStringLiteral("9000000001"));

    staffmaster screen;
    fixture.exec(QStringLiteral("DELETE FROM staff_master"));
    cellButton(child<QTableWidget>(&screen, "tableStaff"), 0, 7)->click();
    QVERIFY(prompts.prompts().isEmpty());
}

QTEST_MAIN(TestStaffProfile)
#include "tst_staffprofile.moc"
