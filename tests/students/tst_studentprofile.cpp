// The student profile card opened from the admission register's table.
#include "studenttestutil.h"
#include "students/studentadmission.h"
#include "students/studentphoto.h"
#include "support/scriptedprompts.h"

#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>

using namespace StudentTest;

namespace {

// A copy of what the profile card showed, taken while it was open, so tests can compare it after
// the card is closed.
struct CardView
{
    QString title;
    QSize size;
    bool modal = false;
    QString name;
    QString classLine;
    QString photoText;
    QSize photoSize;
    QStringList details; // "Title: value" per row, in order
};

// Opens the card of a table row, reads it and closes it with "Close".
CardView openCard(ScriptedPrompts &prompts, QWidget *screen, int row)
{
    CardView view;
    // The callback runs on the card once it is shown and fills view by reference before openCard
    // returns it.
    prompts.answerDialog([&view](QDialog *card) {
        view.title = card->windowTitle();
        view.size = card->size();
        // Only application modality counts as modal here; window modality would read as false.
        view.modal = card->windowModality() == Qt::ApplicationModal;
        view.name = card->findChild<QLabel *>(QStringLiteral("lblProfileName"))->text();
        view.classLine = card->findChild<QLabel *>(QStringLiteral("lblProfileClass"))->text();
        auto *photo = card->findChild<QLabel *>(QStringLiteral("lblProfilePhoto"));
        view.photoText = photo->text();
        // With no picture the label's pixmap is null, so this size is 0 by 0.
        view.photoSize = photo->pixmap().size();
        auto *group = card->findChild<QGroupBox *>(QStringLiteral("grpProfileDetails"));
        // The group's labels are read in pairs of title and value; with 16 labels the loop makes 8
        // rows, and a last unpaired label would be dropped.
        const QList<QLabel *> labels = group->findChildren<QLabel *>();
        for (int i = 0; i + 1 < labels.size(); i += 2)
            view.details << labels.at(i)->text() + QLatin1Char(' ') + labels.at(i + 1)->text();
        // Clicking Close ends the card, and its result is handed back to whatever opened it.
        card->findChild<QPushButton *>(QStringLiteral("btnProfileClose"))->click();
        return card->result();
    });
    // The table row's profile button opens the card, which the answer set above then handles.
    profileButton(screen, row)->click();
    return view;
}

} // namespace

class TestStudentProfile : public QObject
{
    Q_OBJECT

private slots:
    void cardShowsTheStoredRecord();
    void importedStudentShowsDashesAndNoPhoto();
    void photoShownWhenItsFileExists();
    void photoFoundInThePhotoFolder_data();
    void photoFoundInThePhotoFolder();
    void closeLeavesTheFormAlone();
    void vanishedRecordOpensNothing();
    void markupInStoredValuesShownAsWritten();
};

void TestStudentProfile::cardShowsTheStoredRecord()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2025-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha Verma")},
                         {QStringLiteral("class"), QStringLiteral("Class 5")},
                         {QStringLiteral("section"), QStringLiteral("B")},
                         {QStringLiteral("mobile"), QStringLiteral("9876543210")},
                         {QStringLiteral("email"), QStringLiteral("ravi@example.in")},
                         {QStringLiteral("father_name"), QStringLiteral(" Ravi Verma ")},
                         {QStringLiteral("dob"), QStringLiteral("2015-08-21")},
                         {QStringLiteral("blood_group"), QStringLiteral("B+")},
                         {QStringLiteral("aadhar_no"), QStringLiteral("1234 5678 9012")},
                         {QStringLiteral("current_address"), QStringLiteral("12 Lake Road")}});

    StudentAdmission screen;
    screen.show();
    const CardView card = openCard(prompts, &screen, 0);

    QCOMPARE(card.title, QStringLiteral("Student Profile - ADM-2025-001"));
    QCOMPARE(card.size, QSize(540, 720));
    QVERIFY(card.modal);
    QCOMPARE(card.name, QStringLiteral("Asha Verma"));
    // The prefix "Class " is added in front of the stored value as it stands, which here already
    // begins with "Class", so the word appears twice.
    QCOMPARE(card.classLine, QStringLiteral("Class Class 5 \u2022 Section B"));
    // The father's name keeps its leading and trailing spaces, so stored values are shown without
    // trimming.
    QCOMPARE(card.details,
             (QStringList{QStringLiteral("Admission No: ADM-2025-001"), QStringLiteral("Mobile: 9876543210"),
                          QStringLiteral("Email: ravi@example.in"), QStringLiteral("Father's Name:  Ravi Verma "),
                          QStringLiteral("Date of Birth: 2015-08-21"), QStringLiteral("Blood Group: B+"),
                          QStringLiteral("Aadhar No: 1234 5678 9012"), QStringLiteral("Current Address: 12 Lake Road")}));
    // Exactly one prompt, the card itself; no message box came with it.
    QCOMPARE(prompts.prompts().size(), 1);
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("dialog"));
}

void TestStudentProfile::importedStudentShowsDashesAndNoPhoto()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-004")},
                         {QStringLiteral("student_name"), QStringLiteral("Imported")},
                         {QStringLiteral("father_name"), QStringLiteral("Father")},
                         {QStringLiteral("mobile"), QStringLiteral("")}});

    StudentAdmission screen;
    screen.show();
    const CardView card = openCard(prompts, &screen, 0);

    const QString dash = QStringLiteral("\u2014");
    // An empty class or section is left blank in the class line, while the empty detail rows below
    // show a dash.
    QCOMPARE(card.classLine, QStringLiteral("Class  \u2022 Section "));
    // A stored empty mobile is shown as a dash, the same as fields that were never set.
    QCOMPARE(card.details,
             (QStringList{QStringLiteral("Admission No: ADM-2026-004"), QStringLiteral("Mobile: ") + dash,
                          QStringLiteral("Email: ") + dash, QStringLiteral("Father's Name: Father"),
                          QStringLiteral("Date of Birth: ") + dash, QStringLiteral("Blood Group: ") + dash,
                          QStringLiteral("Aadhar No: ") + dash, QStringLiteral("Current Address: ") + dash}));
    QCOMPARE(card.photoText, QStringLiteral("No Photo"));
}

void TestStudentProfile::photoShownWhenItsFileExists()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // This photo sits in the fixture folder, not in the photo folder, so it can be shown only from
    // its stored path.
    const QString photo = QDir(fixture.directory()).filePath(QStringLiteral("ADM-2026-001.jpg"));
    QImage picture(100, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkRed);
    QVERIFY(picture.save(photo, "JPG"));
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Pictured")},
                         {QStringLiteral("photo_path"), photo}});
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-002")},
                         {QStringLiteral("student_name"), QStringLiteral("Removed photo")},
                         {QStringLiteral("photo_path"), photo + QStringLiteral("x")}});

    StudentAdmission screen;
    screen.show();
    // Row 0 holds the record added second.
    const CardView removed = openCard(prompts, &screen, 0);
    QCOMPARE(removed.photoText, QStringLiteral("No Photo"));
    const CardView pictured = openCard(prompts, &screen, 1);
    // The 100 by 200 picture is shown at 60 by 120, keeping its 1:2 ratio, and the label then has
    // no text.
    QCOMPARE(pictured.photoSize, QSize(60, 120));
    QVERIFY(pictured.photoText.isEmpty());
}

void TestStudentProfile::photoFoundInThePhotoFolder_data()
{
    QTest::addColumn<QString>("stored");     // photo_path as an earlier folder or computer wrote it
    QTest::addColumn<QSize>("shown");        // the card's and the form's picture; empty: none
    QTest::addColumn<bool>("storedOnUpdate"); // an update stores the path found in the photo folder
    // The 200 by 100 picture saved in the photo folder, as it is expected to appear on the card
    // and in the form.
    const QSize inFolder(120, 60);
    QTest::newRow("a folder the school left (build/)")
        << QStringLiteral("/home/office/quillmere/build/student_photos/ADM-2026-001.jpg") << inFolder << true;
    QTest::newRow("restored from a Windows computer")
        << QStringLiteral("C:\\Quillmere\\student_photos\\ADM-2026-001.jpg") << inFolder << true;
    QTest::newRow("relative to another folder") << QStringLiteral("student_photos/ADM-2026-001.jpg") << inFolder
                                                << true;
    // The stored file name has no match in the photo folder, so nothing is shown and an update
    // keeps the stored path.
    QTest::newRow("a name the folder lacks")
        << QStringLiteral("/home/office/quillmere/build/student_photos/ADM-2026-009.jpg") << QSize() << false;
    QTest::newRow("no photo stored") << QString() << QSize() << false;
    // A stored file that is still where the record says is the one shown.
    QTest::newRow("the stored file still there") << QStringLiteral("elsewhere") << QSize(60, 120) << false;
}

// A school file moved to another folder or computer, with its photos beside
// it: every photo is found by its name in the photo folder.
void TestStudentProfile::photoFoundInThePhotoFolder()
{
    QFETCH(QString, stored);
    QFETCH(QSize, shown);
    QFETCH(bool, storedOnUpdate);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    const QString inFolder = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-001"));
    QVERIFY(QDir().mkpath(StudentPhoto::photoFolder()));
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(inFolder, "PNG"));
    if (stored == QLatin1String("elsewhere")) {
        QVERIFY(QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("elsewhere"))));
        // The marker is swapped for a real path holding a different picture under the same name.
        stored = QDir(fixture.directory()).filePath(QStringLiteral("elsewhere/ADM-2026-001.jpg"));
        QImage own(100, 200, QImage::Format_RGB32);
        own.fill(Qt::darkRed);
        QVERIFY(own.save(stored, "PNG"));
    }
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Moved")},
                         {QStringLiteral("photo_path"), stored}});

    StudentAdmission screen;
    screen.show();
    const CardView card = openCard(prompts, &screen, 0);
    // A null pixmap has size 0 by 0, so an empty expected size is turned into that before
    // comparing.
    QCOMPARE(card.photoSize, shown.isEmpty() ? QSize(0, 0) : shown);
    QCOMPARE(card.photoText, shown.isEmpty() ? QStringLiteral("No Photo") : QString());

    // The admission form shows the same picture, and an update stores where
    // it is now.
    prompts.answerDialog([](QDialog *dialog) {
        dialog->findChild<QPushButton *>(QStringLiteral("btnProfileEdit"))->click();
        return dialog->result();
    });
    profileButton(&screen, 0)->click();
    QCOMPARE(child<QLabel>(&screen, "lblPhotoPreview")->pixmap().size(), shown.isEmpty() ? QSize(0, 0) : shown);
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    // After an update the path found in the photo folder replaces the old one; otherwise the
    // stored path is left as it was.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT photo_path FROM student_admissions")).toString(),
             storedOnUpdate ? inFolder : stored);
}

void TestStudentProfile::closeLeavesTheFormAlone()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));

    StudentAdmission screen;
    screen.show();
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Half typed"));
    // The card is opened and closed with "Close" while the form holds half-typed work.
    openCard(prompts, &screen, 0);

    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Half typed"));
    // The number is still the next one after the stored record, and the button still reads as a
    // new admission, so the form did not switch to editing.
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-002"));
    QCOMPARE(button(&screen, "btnSaveAdmission")->text(), QStringLiteral("Save Admission"));
}

void TestStudentProfile::vanishedRecordOpensNothing()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, QStringLiteral("ADM-2026-001"), QStringLiteral("Asha"));

    StudentAdmission screen;
    screen.show();
    // The table was filled when the screen was shown; the row is deleted after that, so the button
    // points to a record that no longer exists.
    fixture.exec(QStringLiteral("DELETE FROM student_admissions"));
    profileButton(&screen, 0)->click();
    // No card and no message are recorded for the missing record.
    QVERIFY(prompts.prompts().isEmpty());
}

// Stored values that look like markup are shown as those characters: not
// bold, and no picture fetched from a file.
void TestStudentProfile::markupInStoredValuesShownAsWritten()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("<b>x</b>")},
                         {QStringLiteral("class"), QStringLiteral("<i>5</i>")},
                         {QStringLiteral("current_address"), QStringLiteral("<img src=\"file:///etc/hostname\">")}});
    StudentAdmission screen;
    screen.show();

    QStringList richLabels;
    prompts.answerDialog([&richLabels](QDialog *card) {
        for (const QLabel *label : card->findChildren<QLabel *>()) {
            // The photo label is skipped; every other label that is not plain text is collected.
            if (label->objectName() != QStringLiteral("lblProfilePhoto") && label->textFormat() != Qt::PlainText)
                richLabels << label->text();
        }
        card->findChild<QPushButton *>(QStringLiteral("btnProfileClose"))->click();
        return card->result();
    });
    profileButton(&screen, 0)->click();
    // Only the card's own titles may be read as markup; none holds any.
    for (const QString &text : std::as_const(richLabels))
        QVERIFY2(!text.contains(QLatin1Char('<')), qPrintable(text));

    // A second opening checks that the values read back exactly as stored, tags and all.
    const CardView card = openCard(prompts, &screen, 0);
    QCOMPARE(card.name, QStringLiteral("<b>x</b>"));
    QCOMPARE(card.classLine, QStringLiteral("Class <i>5</i> \u2022 Section "));
    // The address row is the last of the details, so last() reaches it.
    QCOMPARE(card.details.last(), QStringLiteral("Current Address: <img src=\"file:///etc/hostname\">"));
}

QTEST_MAIN(TestStudentProfile)
#include "tst_studentprofile.moc"
