// Refusals by the database's UNIQUE and FOREIGN KEY rules told in words: the field in the way, what still refers to a record, what a record refers to that is gone.
#include "core/refusalwords.h"
#include "support/testdatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

namespace {

// Runs a statement on the program's connection; the driver's error, or an
// invalid one when it went through.
QSqlError run(const TestDatabase &fixture, const QString &sql, const QVariantList &values = {})
{
    // The query is built on the fixture's own connection, so the tables and UNIQUE and FOREIGN KEY
    // rules it meets are the ones the program creates; each value binds to the next "?" in order.
    QSqlQuery query(fixture.db());
    query.prepare(sql);
    for (const QVariant &value : values)
        query.addBindValue(value);
    // The result of exec is ignored on purpose: a refusal shows only through lastError, and that
    // error is invalid when the statement went through.
    query.exec();
    return query.lastError();
}

} // namespace

// Each slot builds its own TestDatabase, so rows seeded in one test never reach another.
class TestRefusalWords : public QObject
{
    Q_OBJECT

private slots:
    void valueAnotherRecordHoldsIsNamed();
    void recordsStillReferringAreCounted();
    void missingRecordReferredToIsNamed();
    void otherFailuresPassUnchanged();
};

void TestRefusalWords::valueAnotherRecordHoldsIsNamed()
{
    TestDatabase fixture;
    // The seeded row takes the mobile number, so the insert below with the same number is refused
    // by the UNIQUE rule on that column.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (staff_name, mobile) VALUES ('Asha', '9000000001')")));
    const QSqlError one = run(fixture, QStringLiteral("INSERT INTO staff_master (staff_name, mobile) VALUES (?, ?)"),
                              {QStringLiteral("Binu"), QStringLiteral("9000000001")});
    // Only the driver's message text is given here, so telling a UNIQUE refusal apart rests on the
    // wording of that text.
    QVERIFY(RefusalWords::isUniqueRefusal(one.text()));
    // explain is called once with the QSqlError and once with just its text, so both forms are
    // checked to give words.
    QCOMPARE(RefusalWords::explain(fixture.db(), one,
                                   RefusalWords::Subject::writing(QStringLiteral("staff_master"),
                                                                  {{QStringLiteral("mobile"), QStringLiteral("9000000001")}})),
             QStringLiteral("Another staff member already has the mobile number \"9000000001\"."));
    // Without the value the field is still named.
    QCOMPARE(RefusalWords::explain(fixture.db(), one.text(), RefusalWords::Subject::writing(QStringLiteral("staff_master"), {})),
             QStringLiteral("Another staff member already has this mobile number."));

    // A key of several columns names them all, with the values written.
    const QString insertMark = QStringLiteral(
        "INSERT INTO marks_entry (academic_session, class_name, student_id, exam_type, subject_name) "
        "VALUES (?, ?, ?, ?, ?)");
    // The values follow the placeholder order of insertMark, and the same list feeds the Subject,
    // so the expected message lists them in that order, joined by ", ".
    const QVariantList mark{QStringLiteral("2025-2026"), QStringLiteral("Class 5"), QStringLiteral("ADM-1"),
                            QStringLiteral("Annual Exam"), QStringLiteral("English")};
    // The first insert must go through; only the repeat of the same five values can then collide
    // with the key.
    QVERIFY(!run(fixture, insertMark, mark).isValid());
    // The identical second insert is the one refused, and its error is what explain turns into
    // words.
    const QSqlError several = run(fixture, insertMark, mark);
    QCOMPARE(RefusalWords::explain(fixture.db(), several,
                                   RefusalWords::Subject::writing(QStringLiteral("marks_entry"),
                                                                  {{QStringLiteral("academic_session"), mark.at(0)},
                                                                   {QStringLiteral("class_name"), mark.at(1)},
                                                                   {QStringLiteral("student_id"), mark.at(2)},
                                                                   {QStringLiteral("exam_type"), mark.at(3)},
                                                                   {QStringLiteral("subject_name"), mark.at(4)}})),
             QStringLiteral("Another marks entry already has the same session, class, admission number, exam type "
                            "and subject (2025-2026, Class 5, ADM-1, Annual Exam, English)."));
}

void TestRefusalWords::recordsStillReferringAreCounted()
{
    TestDatabase fixture;
    // Fixed ids 7 and 8 let the deletes below and each Subject::deleting name the same record.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (id, staff_name) VALUES (7, 'Asha')")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_master (id, staff_name) VALUES (8, 'Binu')")));
    // Staff 7 gets two advances and staff 8 one, so the messages test both the plural and the
    // singular wording and that only rows naming the deleted id are counted.
    for (int i = 0; i < 2; ++i)
        QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (7, 500)")));
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (8, 500)")));

    // Deleting staff 7 is refused while advances still refer to it.
    const QSqlError refused = run(fixture, QStringLiteral("DELETE FROM staff_master WHERE id = 7"));
    QVERIFY(RefusalWords::isReferenceRefusal(refused.text()));
    // Only the rows that name this staff member are counted.
    QCOMPARE(RefusalWords::explain(fixture.db(), refused,
                                   RefusalWords::Subject::deleting(QStringLiteral("staff_master"), 7)),
             QStringLiteral("2 staff advances still refer to this staff member."));
    // The delete of staff 8 is refused as well; its single advance gives "1 staff advance ...
    // refers".
    QCOMPARE(RefusalWords::explain(fixture.db(), run(fixture, QStringLiteral("DELETE FROM staff_master WHERE id = 8")),
                                   RefusalWords::Subject::deleting(QStringLiteral("staff_master"), 8)),
             QStringLiteral("1 staff advance still refers to this staff member."));
    // Both refused deletes left each staff row in place.
    QCOMPARE(fixture.count(QStringLiteral("staff_master")), 2);
}

void TestRefusalWords::missingRecordReferredToIsNamed()
{
    TestDatabase fixture;
    // No staff row was inserted in this test, so the reference to 42 is refused by the FOREIGN KEY
    // rule.
    const QSqlError refused =
        run(fixture, QStringLiteral("INSERT INTO staff_advance (staff_id, amount) VALUES (?, 500)"), {42});
    QCOMPARE(RefusalWords::explain(fixture.db(), refused,
                                   RefusalWords::Subject::writing(QStringLiteral("staff_advance"),
                                                                  {{QStringLiteral("staff_id"), 42}})),
             QStringLiteral("The staff member this staff advance refers to does not exist; it may have been deleted "
                            "meanwhile."));
}

void TestRefusalWords::otherFailuresPassUnchanged()
{
    TestDatabase fixture;
    const QSqlError missing = run(fixture, QStringLiteral("INSERT INTO no_such_table VALUES (1)"));
    // The refusal is neither UNIQUE nor FOREIGN KEY, so the driver's own text must come back
    // unchanged even though the Subject names an arbitrary table.
    QCOMPARE(RefusalWords::explain(fixture.db(), missing.text(), RefusalWords::Subject::writing(QStringLiteral("x"), {})),
             missing.text());
}

QTEST_MAIN(TestRefusalWords)
#include "tst_refusalwords.moc"
