// The admission register's photo upload: a byte copy made when the record is saved, and the numbers and files it refuses.
#include "studenttestutil.h"
#include "students/studentadmission.h"
#include "students/studentphoto.h"

#include <QSqlQuery>
#include "support/scriptedprompts.h"
#include "support/sqlitereadrefusal.h"

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QLabel>

using namespace StudentTest;

namespace {

// A picture file of the given format under the given name; returns its bytes.
QByteArray makePicture(const QString &path, const QColor &colour, const char *format = "PNG")
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(path, format);
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void upload(ScriptedPrompts &prompts, QWidget *screen, const QString &path)
{
    prompts.answerFile(path);
    button(screen, "btnUploadPhoto")->click();
}

QString storedPhoto(const TestDatabase &fixture, const QString &admissionNo)
{
    return fixture.scalar(QStringLiteral("SELECT photo_path FROM student_admissions WHERE admission_no = ?"),
                          {admissionNo})
        .toString();
}

// Every file under the fixture's folder except the database's own.
QStringList filesUnder(const QString &directory)
{
    QStringList files;
    QDirIterator it(directory, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = QDir(directory).relativeFilePath(it.next());
        if (!path.startsWith(QLatin1String("quillmere.db")) && !path.startsWith(QLatin1String("chosen/")))
            files << path;
    }
    files.sort();
    return files;
}

} // namespace

class TestStudentPhoto : public QObject
{
    Q_OBJECT

private slots:
    void photoCopiedByteForByteWhenRecordSaved();
    void fileNamedAfterNumberSavedWith();
    void numbersTakenByAnotherDeskMoveOnWithThePhoto();
    void refusedNumbers_data();
    void refusedNumbers();
    void takenNumberNeverReplacesAnotherStudentsPhoto();
    void fileOfAnotherStudentRefused_data();
    void fileOfAnotherStudentRefused();
    void editReplacesOwnPhotoOnlyOnUpdate();
    void photosThatCouldNotBeReadRefuseTheSave();
    void unreadablePictureRefused();
    void photoPathStaysInThePhotoFolder_data();
    void photoPathStaysInThePhotoFolder();
};

void TestStudentPhoto::photoCopiedByteForByteWhenRecordSaved()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    // Source pictures go under chosen/, which filesUnder skips, so its result lists only files the
    // screen itself wrote.
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/portrait.png"));
    const QByteArray picture = makePicture(chosen, Qt::darkCyan); // PNG bytes, kept under ".jpg"

    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    // Only a name is typed; the admission number stays the one the screen proposed when shown, and
    // the photo must end up named after it.
    upload(prompts, &screen, chosen);
    // The first recorded prompt is the file chooser the upload button opened; its title and filter
    // are part of what the test pins down.
    const RecordedPrompt dialog = prompts.prompts().first();
    QCOMPARE(dialog.title, QStringLiteral("Select Student Photo"));
    QCOMPARE(dialog.filter, QStringLiteral("Images (*.png *.jpg *.jpeg)"));
    QVERIFY(prompts.messages().isEmpty());
    // The 200 by 100 picture is expected in the preview at 120 by 60, the same 2:1 ratio, so a
    // change to the preview's size or aspect fails here.
    QCOMPARE(child<QLabel>(&screen, "lblPhotoPreview")->pixmap().size(), QSize(120, 60));
    // Nothing is written before the record is saved.
    QVERIFY(!QFileInfo::exists(StudentPhoto::photoFolder()));

    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Student admitted successfully!\n\nAdmitted into 2026-2027."));
    // photoPathFor must give an absolute path whose name is the number plus ".jpg", even though
    // the chosen file ended in ".png".
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-001"));
    QCOMPARE(QFileInfo(target).fileName(), QStringLiteral("ADM-2026-001.jpg"));
    QVERIFY(QFileInfo(target).isAbsolute());
    // The copy must equal the source byte for byte, so re-encoding the picture on save would fail
    // this comparison.
    QCOMPARE(bytesOf(target), picture);
    QCOMPARE(storedPhoto(fixture, QStringLiteral("ADM-2026-001")), target);
    // The cleared form forgets the chosen picture: the next student has none.
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Kabir"));
    // The second save had no upload, so its photo_path must be empty and the photo folder must
    // still hold only the first student's file.
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(storedPhoto(fixture, QStringLiteral("ADM-2026-002")), QString());
    QCOMPARE(filesUnder(fixture.directory()), QStringList{QStringLiteral("student_photos/ADM-2026-001.jpg")});
}

void TestStudentPhoto::numbersTakenByAnotherDeskMoveOnWithThePhoto()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QCOMPARE(edit(&screen, "txtAdmissionNo")->text(), QStringLiteral("ADM-2026-001"));
    QCOMPARE(edit(&screen, "txtTCNumber")->text(), QStringLiteral("TC/2026/001"));
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/portrait.png"));
    const QByteArray picture = makePicture(chosen, Qt::darkCyan);
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    upload(prompts, &screen, chosen);

    // Meanwhile the other desk admits a student under both offered numbers.
    OtherDesk other(fixture.filePath());
    QVERIFY(other.isOpen());
    QSqlQuery theirs(other.db());
    QVERIFY(theirs.exec(QStringLiteral("INSERT INTO student_admissions (admission_no, student_name, tc_number) "
                                       "VALUES ('ADM-2026-001', 'Kabir', 'TC/2026/001')")));
    // Finishing the query leaves the other connection with no statement still running before the
    // screen saves.
    theirs.finish();

    // Both offered numbers are now taken; the screen is expected to move each one to the next free
    // value and name the photo after the admission number it really saved under.
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Success"));
    QCOMPARE(prompts.lastMessage().text,
             QStringLiteral("Student admitted successfully!\n\nAdmitted into 2026-2027.\n\nAdmission No: ADM-2026-002 (ADM-2026-001 was taken by "
                            "another record meanwhile).\n\nTC Number: TC/2026/002 (TC/2026/001 was taken by another "
                            "record meanwhile)."));
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-002"));
    // COALESCE turns the other desk's NULL photo_path into an empty string, so that row compares
    // equal to QString().
    QCOMPARE(fixture.rows(QStringLiteral("SELECT admission_no, student_name, tc_number, COALESCE(photo_path, '') FROM "
                                         "student_admissions ORDER BY id")),
             (QList<QStringList>{{QStringLiteral("ADM-2026-001"), QStringLiteral("Kabir"), QStringLiteral("TC/2026/001"),
                                  QString()},
                                 {QStringLiteral("ADM-2026-002"), QStringLiteral("Asha"), QStringLiteral("TC/2026/002"),
                                  target}}));
    QCOMPARE(bytesOf(target), picture);
    // No file may be left under the first proposed number; only the moved number's file exists.
    QCOMPARE(filesUnder(fixture.directory()), QStringList{QStringLiteral("student_photos/ADM-2026-002.jpg")});

    // A number the operator typed is not moved: a taken one is refused.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Dev"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Admission No Taken"));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 2);
}

void TestStudentPhoto::fileNamedAfterNumberSavedWith()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/face.jpg"));
    const QByteArray picture = makePicture(chosen, Qt::darkRed, "JPG");

    // The upload happens while the proposed number is still in the field; the number is changed
    // only after it.
    upload(prompts, &screen, chosen); // under the proposed ADM-2026-001
    // The leading and trailing spaces are expected to be trimmed, so the file is named after the
    // number without them.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("  ADM-2026-050 "));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    button(&screen, "btnSaveAdmission")->click();
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-050"));
    QCOMPARE(storedPhoto(fixture, QStringLiteral("ADM-2026-050")), target);
    QCOMPARE(bytesOf(target), picture);
    // Only the file named after the number actually saved exists, none under the number shown at
    // upload time.
    QCOMPARE(filesUnder(fixture.directory()), QStringList{QStringLiteral("student_photos/ADM-2026-050.jpg")});
}

void TestStudentPhoto::refusedNumbers_data()
{
    QTest::addColumn<QString>("admissionNo");
    QTest::addColumn<QString>("text");
    const QString unsafe = QStringLiteral("Admission No must not contain \"/\", \"\\\" or \"..\".");
    // An empty number and a blanks-only one get the same message, so blanks count as empty.
    QTest::newRow("empty") << QString() << QStringLiteral("Please enter Admission Number first.");
    QTest::newRow("blanks") << QStringLiteral("   ") << QStringLiteral("Please enter Admission Number first.");
    QTest::newRow("parent folder") << QStringLiteral("../quillmere") << unsafe;
    QTest::newRow("slash") << QStringLiteral("ADM/2026/001") << unsafe;
    QTest::newRow("backslash") << QStringLiteral("..\\..\\evil") << unsafe;
    // ".." is refused anywhere in the number, not only as a whole path part.
    QTest::newRow("dots inside") << QStringLiteral("ADM..001") << unsafe;
}

void TestStudentPhoto::refusedNumbers()
{
    QFETCH(QString, admissionNo);
    QFETCH(QString, text);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/portrait.png"));
    makePicture(chosen, Qt::darkGreen);

    // The number is set before the upload, so it is the upload itself that checks it.
    edit(&screen, "txtAdmissionNo")->setText(admissionNo);
    upload(prompts, &screen, chosen);
    // Refused after the file was chosen, with nothing kept or copied.
    QCOMPARE(prompts.prompts().first().kind, QStringLiteral("open"));
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text, text);
    // After the refusal the preview stays empty, and no chosen picture is kept for a later save.
    QVERIFY(child<QLabel>(&screen, "lblPhotoPreview")->pixmap().isNull());

    // A later save under a good number carries no photo.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(storedPhoto(fixture, QStringLiteral("ADM-2026-001")), QString());
    QCOMPARE(filesUnder(fixture.directory()), QStringList());
    // This also checks that no picture landed in the fixture folder under the name from the parent
    // folder row.
    QVERIFY(!QFileInfo::exists(QDir(fixture.directory()).filePath(QStringLiteral("quillmere.jpg"))));
}

void TestStudentPhoto::takenNumberNeverReplacesAnotherStudentsPhoto()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-001"));
    QDir().mkpath(StudentPhoto::photoFolder());
    // The existing record's photo is written at its own path before the screen is shown, so that
    // file is already in place.
    const QByteArray original = makePicture(target, Qt::blue);
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha")},
                         {QStringLiteral("photo_path"), target}});
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/other.png"));
    makePicture(chosen, Qt::red);

    // A new student typed under Asha's number: the save is refused, naming
    // her, before any picture is copied.
    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-001"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Impostor"));
    upload(prompts, &screen, chosen);
    // Choosing a picture under a taken number raises no message; the taken number is found only on
    // save.
    QVERIFY(prompts.messages().isEmpty());
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Admission No Taken"));
    // The refusal must come before any copy, so the existing student's file keeps its original
    // bytes.
    QCOMPARE(bytesOf(target), original);
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1);
}

void TestStudentPhoto::fileOfAnotherStudentRefused_data()
{
    QTest::addColumn<QString>("storedFolder"); // where the older record says its picture is; empty: the photo folder
    QTest::addColumn<bool>("refused");
    QTest::newRow("stored in the photo folder") << QString() << true;
    // Its file is found by name in the photo folder: it is that record's.
    QTest::newRow("stored in a folder the school left")
        << QStringLiteral("/home/office/quillmere/build/student_photos/") << true;
    // A Windows-style path is treated the same way when the tests run on another system.
    QTest::newRow("stored on a Windows computer") << QStringLiteral("D:\\School\\student_photos\\") << true;
    // A file of the same name that is still where that record says is its
    // own; the one in the photo folder is nobody's.
    QTest::newRow("stored in a folder where it still is") << QStringLiteral("elsewhere") << false;
}

// The older record holds the number ending 900, but its stored picture is named after the number
// the new student asks for.
void TestStudentPhoto::fileOfAnotherStudentRefused()
{
    QFETCH(QString, storedFolder);
    QFETCH(bool, refused);
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    // An older record whose picture was named after a number it no longer has.
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-002"));
    QDir().mkpath(StudentPhoto::photoFolder());
    const QByteArray original = makePicture(target, Qt::blue);
    QString stored = target;
    QByteArray storedBytes = original;
    // "elsewhere" is only a marker in the data; it is replaced here by a real folder holding a
    // different, yellow picture under the same file name.
    if (storedFolder == QLatin1String("elsewhere")) {
        QDir().mkpath(QDir(fixture.directory()).filePath(storedFolder));
        stored = QDir(fixture.directory()).filePath(QStringLiteral("elsewhere/ADM-2026-002.jpg"));
        storedBytes = makePicture(stored, Qt::yellow);
    } else if (!storedFolder.isEmpty()) {
        // The data's folder strings end in a separator, so plain concatenation gives a full file
        // path.
        stored = storedFolder + QStringLiteral("ADM-2026-002.jpg");
    }
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-900")},
                         {QStringLiteral("student_name"), QStringLiteral("Renumbered")},
                         {QStringLiteral("photo_path"), stored}});
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/new.png"));
    const QByteArray picture = makePicture(chosen, Qt::red);

    edit(&screen, "txtAdmissionNo")->setText(QStringLiteral("ADM-2026-002"));
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Newcomer"));
    upload(prompts, &screen, chosen);
    button(&screen, "btnSaveAdmission")->click();
    // The file in the photo folder belongs to no record, so the new picture overwrites it while
    // the older record's own file stays unchanged.
    if (!refused) {
        QCOMPARE(prompts.lastMessage().text, QStringLiteral("Student admitted successfully!\n\nAdmitted into 2026-2027."));
        QCOMPARE(bytesOf(target), picture);
        QCOMPARE(bytesOf(stored), storedBytes);
        return;
    }
    // When the file is the older record's, the save fails with a warning and the file keeps its
    // bytes.
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save photo.\n\n")));
    QCOMPARE(bytesOf(target), original);
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 1); // the record was rolled back
    // The form keeps what was typed so the operator can change the number and try again.
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Newcomer")); // the form is kept
}

// Whose photo a file is could not be read: it was once taken for nobody's
// and written over, another student's picture among them. The save is
// refused in words, nothing is written, and a save that reads them goes on.
void TestStudentPhoto::photosThatCouldNotBeReadRefuseTheSave()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/portrait.png"));
    const QByteArray picture = makePicture(chosen, Qt::darkCyan);
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-001"));

    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    upload(prompts, &screen, chosen);
    {
        // The refusal lives only inside this block, so only the first save meets a photo_path that
        // cannot be read; the second save below runs without it.
        const SqliteReadRefusal unreadable(fixture.db(), QStringLiteral("student_admissions"),
                                           QStringLiteral("photo_path"));
        button(&screen, "btnSaveAdmission")->click();
    }
    QCOMPARE(prompts.lastMessage().icon, QMessageBox::Warning);
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    const QString text = prompts.lastMessage().text;
    // The path in the message is given with the platform's native separators, matching what
    // QDir::toNativeSeparators gives.
    QVERIFY2(text.startsWith(QStringLiteral("Failed to save photo.\n\nWhether the file \"%1\" is another student's "
                                            "photo could not be read, so it was not written over: ")
                                 .arg(QDir::toNativeSeparators(target))),
             qPrintable(text));
    // The message has to name the column that could not be read.
    QVERIFY2(text.contains(QStringLiteral("photo_path")), qPrintable(text));
    // No file exists at the target and no row was added, so the failed read left no trace.
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    QCOMPARE(edit(&screen, "txtStudentName")->text(), QStringLiteral("Asha")); // the form is kept

    // The same form saved again, now that the column can be read, goes through and copies the
    // picture.
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Student admitted successfully!\n\nAdmitted into 2026-2027."));
    QCOMPARE(bytesOf(target), picture);
}

void TestStudentPhoto::editReplacesOwnPhotoOnlyOnUpdate()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    const QString target = StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-001"));
    QDir().mkpath(StudentPhoto::photoFolder());
    const QByteArray original = makePicture(target, Qt::blue);
    addStudent(fixture, {{QStringLiteral("admission_no"), QStringLiteral("ADM-2026-001")},
                         {QStringLiteral("student_name"), QStringLiteral("Asha")},
                         {QStringLiteral("photo_path"), target}});
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString first = QDir(fixture.directory()).filePath(QStringLiteral("chosen/first.png"));
    const QString second = QDir(fixture.directory()).filePath(QStringLiteral("chosen/second.png"));
    makePicture(first, Qt::red);
    const QByteArray replacement = makePicture(second, Qt::yellow);

    // Chosen and then abandoned with "Clear": the stored picture stays.
    editFromTable(prompts, &screen, QStringLiteral("ADM-2026-001"));
    upload(prompts, &screen, first);
    button(&screen, "btnClearForm")->click();
    QCOMPARE(bytesOf(target), original);

    // Chosen twice and updated: the last choice replaces the file in place.
    editFromTable(prompts, &screen, QStringLiteral("ADM-2026-001"));
    upload(prompts, &screen, first);
    // Two uploads in a row: only the second choice is kept when the update is saved.
    upload(prompts, &screen, second);
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Record updated successfully!"));
    QCOMPARE(bytesOf(target), replacement);
    // The update overwrites the file at the same path, so photo_path stays the same.
    QCOMPARE(storedPhoto(fixture, QStringLiteral("ADM-2026-001")), target);
}

void TestStudentPhoto::unreadablePictureRefused()
{
    StudentDatabase fixture;
    ScriptedPrompts prompts;
    StudentAdmission screen;
    screen.show();
    QDir().mkpath(QDir(fixture.directory()).filePath(QStringLiteral("chosen")));
    const QString chosen = QDir(fixture.directory()).filePath(QStringLiteral("chosen/gone.png"));

    // A file that does not exist is refused at upload with exactly this text and nothing else
    // added.
    upload(prompts, &screen, chosen); // a file that is not there
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QCOMPARE(prompts.lastMessage().text, QStringLiteral("Failed to save photo."));

    // A picture that disappears between the upload and the save fails the save whole.
    makePicture(chosen, Qt::red);
    upload(prompts, &screen, chosen);
    // Removing the source after the upload must make the save fail, so the save depends on the
    // chosen file still being there.
    QFile::remove(chosen);
    edit(&screen, "txtStudentName")->setText(QStringLiteral("Asha"));
    button(&screen, "btnSaveAdmission")->click();
    QCOMPARE(prompts.lastMessage().title, QStringLiteral("Error"));
    QVERIFY(prompts.lastMessage().text.startsWith(QStringLiteral("Failed to save photo.")));
    // The failure rolls back the whole admission: no row and no photo file.
    QCOMPARE(fixture.count(QStringLiteral("student_admissions")), 0);
    QVERIFY(!QFileInfo::exists(StudentPhoto::photoPathFor(QStringLiteral("ADM-2026-001"))));
}

void TestStudentPhoto::photoPathStaysInThePhotoFolder_data()
{
    QTest::addColumn<QString>("admissionNo");
    QTest::addColumn<bool>("refused");
    QTest::newRow("plain number") << QStringLiteral("ADM-2026-001") << false;
    QTest::newRow("parent folder") << QStringLiteral("../x") << true;
    QTest::newRow("parent of parent") << QStringLiteral("../../quillmere") << true;
    QTest::newRow("backslash") << QStringLiteral("..\\x") << true;
    QTest::newRow("subfolder") << QStringLiteral("a/b") << true;
    QTest::newRow("absolute") << QStringLiteral("/tmp/x") << true;
    // An empty number is refused just as a path-like one is, and photoPathFor signals every
    // refusal by returning an empty string.
    QTest::newRow("empty") << QString() << true;
}

// The path itself refuses, whatever its caller checked before.
void TestStudentPhoto::photoPathStaysInThePhotoFolder()
{
    QFETCH(QString, admissionNo);
    QFETCH(bool, refused);
    StudentDatabase fixture;
    // Called straight, with no screen, so photoPathFor's own checks are the ones tested.
    const QString path = StudentPhoto::photoPathFor(admissionNo);
    QCOMPARE(path.isEmpty(), refused);
    if (!refused) {
        // The file's parent must be the photo folder itself, not a folder above or below it.
        QCOMPARE(QFileInfo(path).absolutePath(), QDir::cleanPath(StudentPhoto::photoFolder()));
        QCOMPARE(QFileInfo(path).fileName(), admissionNo + QStringLiteral(".jpg"));
    }
}

QTEST_MAIN(TestStudentPhoto)
#include "tst_studentphoto.moc"
