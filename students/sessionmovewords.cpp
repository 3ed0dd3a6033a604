// The words of a student's year: the question each kind of change asks, the answers its buttons give, and what is said after.
#include "students/sessionmovewords.h"

#include "core/academicsession.h"
#include "core/textformat.h"

#include <QLocale>

#include <algorithm>

namespace SessionMove {

namespace {

// Formats the count with English-locale digit grouping and takes the singular word only for
// exactly 1, so 1 gives "1 mark", 0 gives "0 marks" and 1200 gives "1,200 marks".
QString count(int value, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(QLocale(QLocale::English).toString(value),
                                       QLatin1String(value == 1 ? one : many));
}

QString rupees(qint64 paise)
{
    // Every amount in these words is held in paise and passes through here, so each message
    // formats money the same way.
    return formatRupees(fromPaise(paise));
}

// "Asha (ADM-1)"
QString studentText(const QString &name, const QString &admissionNo)
{
    // A name made only of blanks shows the admission number alone; otherwise the trimmed name
    // comes first, with the number in brackets.
    const QString shown = name.trimmed();
    return shown.isEmpty() ? admissionNo : QStringLiteral("%1 (%2)").arg(shown, admissionNo);
}

QString studentOf(const Plan &plan)
{
    return studentText(plan.name, plan.change.admissionNo);
}

// What a year owes, as the fee counter shows it: money paid above what is
// owed is named, not shown as a plain 0.
QString owedText(qint64 duePaise, qint64 paidAbovePaise)
{
    // A surplus is named only when nothing is due. A negative due with no surplus falls through
    // and is formatted as it is.
    if (duePaise <= 0 && paidAbovePaise > 0)
        return QStringLiteral("%1 (%2 paid above what is owed)").arg(rupees(0), rupees(paidAbovePaise));
    return rupees(duePaise);
}

QString dayText(const std::optional<QDate> &day)
{
    // A session whose day cannot be worked out gives empty text, which leaves that slot of a
    // sentence blank.
    return day ? displayDate(*day) : QString();
}

// "2026-2027 is over (it ended on 31-Mar-2027); it holds 4 receipts (₹ 3000.00)."
QString yearStateLine(const Plan &plan, const Year &year)
{
    // Over is checked before not-begun, so a target that is over never reads "begins on"; a year
    // that has begun and is not over gets only its holdings.
    if (plan.targetOver)
        return QStringLiteral("%1 is over (it ended on %2); it holds %3.")
            .arg(year.session, dayText(AcademicSession::lastDay(year.session)), year.recordsText());
    if (!plan.targetBegun)
        return QStringLiteral("%1 begins on %2; it holds %3.")
            .arg(year.session, dayText(AcademicSession::firstDay(year.session)), year.recordsText());
    return QStringLiteral("It holds %1.").arg(year.recordsText());
}

// How the target year's dues go: "What it owes goes from ₹ 1100.00 to ₹
// 1300.00 on the fee counter, the defaulters list and the dashboard."
QString owesLine(const Plan &plan)
{
    const Year &year = plan.target;
    // A target that has not begun names the day its dues start, taken from the first day of its
    // session.
    const QString owes = plan.targetBegun
        ? QStringLiteral("What it owes")
        : QStringLiteral("What it will owe from %1").arg(dayText(AcademicSession::firstDay(year.session)));
    const QString before = owedText(year.duePaise, year.paidAbovePaise);
    const QString after = owedText(plan.dueAfterPaise, plan.paidAboveAfterPaise);
    // The formatted texts are compared, not the paise, so a surplus that changes while nothing is
    // due still reads as "goes from".
    if (before == after)
        return QStringLiteral("%1 stays %2.").arg(owes, before);
    return QStringLiteral("%1 goes from %2 to %3 on the fee counter, the defaulters list and the dashboard.")
        .arg(owes, before, after);
}

// What the target year will owe once entered (it holds nothing of this
// student yet, or holds it under no class).
QString willOweLine(const Plan &plan)
{
    // Uses the session of the change, not of the target Year, because this line serves targets
    // that have no record on file.
    const QString from = plan.targetBegun
        ? QString()
        : QStringLiteral(" from %1").arg(dayText(AcademicSession::firstDay(plan.change.to.session)));
    return QStringLiteral("%1 will owe %2%3 on the fee counter, the defaulters list and the dashboard.")
        .arg(plan.change.to.session, owedText(plan.dueAfterPaise, plan.paidAboveAfterPaise), from);
}

// Marks are kept by the class they were typed for (their subjects are that
// class's): they stay there. That class's marks sheet shows them as standing
// under another class, to be corrected or cleared there, and no result of
// it counts them; the new class's sheet and card say where they are.
QString marksLine(const Plan &plan)
{
    QStringList kept;
    int keptMarks = 0;
    // Marks typed under the new class are skipped: they already stand where the student is going.
    // Example: marksByClass {("Class 5", 3), ("Class 6", 2)} moving to Class 6 keeps ["Class 5"]
    // and 3 marks, giving "Its 3 marks stay on file under Class 5, ...".
    for (const QPair<QString, int> &filed : plan.marksByClass) {
        if (filed.first == plan.change.to.className)
            continue;
        kept << filed.first;
        keptMarks += filed.second;
    }
    // Nothing kept elsewhere gives empty text, and changeFacts then leaves the line out.
    if (keptMarks == 0)
        return QString();
    // The singular wording follows the total across all kept classes, not the number of classes.
    const bool one = keptMarks == 1;
    const QString classes = kept.join(QStringLiteral(", "));
    // A blank target class is named "the new class" in the last clause.
    const QString toClass =
        plan.change.to.className.trimmed().isEmpty() ? QStringLiteral("the new class") : plan.change.to.className;
    return QStringLiteral("Its %1 on file under %2, the class %3 typed for: the marks sheet of %2 shows %4 as standing "
                          "under another class, to be corrected or cleared there, and no result of %2 counts %4; the "
                          "marks sheet and the report card of %5 say where %6.")
        .arg(one ? QStringLiteral("1 mark stays") : QStringLiteral("%1 stay").arg(count(keptMarks, "mark", "marks")),
             classes, one ? QStringLiteral("it was") : QStringLiteral("they were"),
             one ? QStringLiteral("it") : QStringLiteral("them"), toClass,
             one ? QStringLiteral("it is") : QStringLiteral("they are"));
}

// "2026-2027: Class 5 - B, roll 2 → Class 6 - A, no roll number."
QString changeLine(const Plan &plan)
{
    const Year &year = plan.target;
    const QString before = placeWithRoll(year.className, year.section, year.rollNo);
    // Neither place nor roll changing means the class is the same on both sides, so the arrow is
    // dropped.
    if (!plan.changesPlace() && !plan.changesRoll())
        return QStringLiteral("%1: %2, unchanged.").arg(year.session, before);
    return QStringLiteral("%1: %2 \u2192 %3.")
        .arg(year.session, before, placeWithRoll(plan.change.to.className, plan.change.to.section, plan.rollWritten()));
}

// The facts of a change of a year on file: the classes before and after,
// when the year runs and what it holds, what it owes before and after and
// what becomes of its marks.
QString changeFacts(const Plan &plan)
{
    QStringList lines{changeLine(plan)};
    // A roll-only change in a year that is not over needs only the change line. Owes and marks
    // lines come only with a change of place, since the roll alone does not alter what the year
    // owes or where its marks are filed.
    if (!plan.changesPlace() && !plan.targetOver)
        return lines.first();
    lines << yearStateLine(plan, plan.target);
    if (plan.changesPlace()) {
        lines << owesLine(plan);
        const QString marks = marksLine(plan);
        if (!marks.isEmpty())
            lines << marks;
    }
    return lines.join(QLatin1Char('\n'));
}

// "Class 5 - A, roll 12; it holds nothing and still owes ₹ 12000.00."
QString leftYearLine(const Plan &plan)
{
    const Year &left = plan.held;
    // A year with no class reads "no class"; the roll is trimmed and left out when blank.
    QString text = QStringLiteral("%1: %2").arg(left.session, left.placeText().isEmpty() ? QStringLiteral("no class")
                                                                                          : left.placeText());
    if (!left.rollNo.trimmed().isEmpty())
        text += QStringLiteral(", roll %1").arg(left.rollNo.trimmed());
    text += QStringLiteral("; it holds %1").arg(left.recordsText());
    // A year that has not begun counts as owing nothing, whatever duePaise holds. So a session
    // starting next month with dues reads "owes nothing", or names its surplus if it has one.
    const qint64 due = AcademicSession::hasBegun(left.session, plan.today) ? left.duePaise : 0;
    if (due > 0)
        return text + QStringLiteral(" and still owes %1.").arg(rupees(due));
    if (left.paidAbovePaise > 0)
        return text + QStringLiteral(" and was paid %1 above what it owes.").arg(rupees(left.paidAbovePaise));
    return text + QStringLiteral(" and owes nothing.");
}

// "2026-2027 is left out: no class of the student is recorded for it, and
// its fees are owed nowhere."
QString leftOutLine(const QStringList &skipped, const QString &whose)
{
    // The verb and pronouns agree with the count. For example, ["2026-2027", "2027-2028"] reads
    // "2026-2027, 2027-2028 are left out: ... for them, and their fees ...".
    const bool one = skipped.size() == 1;
    return QStringLiteral("%1 %2 left out: no class of %3 is recorded for %4, and %5 fees are owed nowhere.")
        .arg(skipped.join(QStringLiteral(", ")), one ? QStringLiteral("is") : QStringLiteral("are"), whose,
             one ? QStringLiteral("it") : QStringLiteral("them"), one ? QStringLiteral("its") : QStringLiteral("their"));
}

// What a move on says of the year entered: over, or left years out.
QString enteredLines(const Plan &plan)
{
    QStringList lines;
    if (!plan.skipped.isEmpty())
        lines << leftOutLine(plan.skipped, QStringLiteral("the student"));
    if (plan.targetOver)
        lines << QStringLiteral("%1 is over (it ended on %2).")
                     .arg(plan.change.to.session, dayText(AcademicSession::lastDay(plan.change.to.session)));
    // What the entered year will owe is said only when it is over or years are skipped. A plain
    // move into a current year gives empty text, and forwardQuestion then adds nothing.
    if (plan.targetOver || !plan.skipped.isEmpty())
        lines << willOweLine(plan);
    return lines.join(QLatin1Char('\n'));
}

// Asked when the change edits the year the student holds now: the opening asks about the class
// when the place changes, and about the roll number otherwise.
Question heldYearQuestion(const Plan &plan)
{
    const QString session = plan.target.session;
    Question asked;
    asked.title = QStringLiteral("Class Changed");
    asked.text = (plan.changesPlace() ? QStringLiteral("Change the class %1 holds in %2?\n\n")
                                      : QStringLiteral("Change the roll number %1 holds in %2?\n\n"))
                     .arg(studentOf(plan), session)
        + changeFacts(plan);
    // Promoting late is offered only for a change of place in a year that is over, and only when a
    // following session can be named.
    if (plan.targetOver && plan.changesPlace()) {
        const QString next = AcademicSession::next(session);
        if (!next.isEmpty())
            asked.text += QStringLiteral("\n\nTo promote the student late instead, choose %1 in Academic Year: %2 then "
                                         "stays as it was, the year the student left.")
                              .arg(next, session);
    }
    // The Yes place is built with the roll that will be written, the No place with the roll on
    // record, so the two choices show exactly what each keeps.
    asked.text += QStringLiteral("\n\nYes: correct the %1 record to %2.\n"
                                 "No: keep the %1 record as it was (%3); the other changes are saved.\n"
                                 "Cancel: change nothing.")
                      .arg(session,
                           placeWithRoll(plan.change.to.className, plan.change.to.section, plan.rollWritten()),
                           placeWithRoll(plan.target.className, plan.target.section, plan.target.rollNo));
    asked.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    asked.defaultButton = QMessageBox::Cancel;
    return asked;
}

// "Asha (A1) is in 2027-2028 now (Class 7 - A)"
QString heldNow(const Plan &plan)
{
    QString text = QStringLiteral("%1 is in %2 now").arg(studentOf(plan), plan.held.session);
    if (!plan.held.placeText().isEmpty())
        text += QStringLiteral(" (%1)").arg(plan.held.placeText());
    return text;
}

// What a move back drops: "removing the later years (only a year with no
// receipt and no marks can be removed)".
QString moveBackLine(const Plan &plan)
{
    return QStringLiteral("Discard: undo the promotion: move %1 back to %2, removing the later years (only a year "
                          "with no receipt and no marks can be removed).")
        .arg(studentOf(plan), plan.change.to.session);
}

// Asked when the form shows a year earlier than the one held. Yes corrects that record alone;
// Discard, through moveBackLine, moves the student back to it and drops the later years.
Question earlierYearQuestion(const Plan &plan)
{
    const QString session = plan.target.session;
    Question asked;
    asked.title = QStringLiteral("Session Changed");
    asked.text = heldNow(plan) + QStringLiteral("; the form shows the %1 record.\n\n").arg(session) + changeFacts(plan)
        + QStringLiteral("\n\nYes: correct the %1 record alone; %2 stays as it is.\n").arg(session, plan.held.session)
        + moveBackLine(plan) + QStringLiteral("\nCancel: change nothing.");
    asked.buttons = QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel;
    asked.defaultButton = QMessageBox::Cancel;
    return asked;
}

// Asked when the chosen session has no record. The class and roll shown are those that Yes would
// record.
Question missingYearQuestion(const Plan &plan)
{
    const QString session = plan.change.to.session;
    const QString place = placeWithRoll(plan.change.to.className, plan.change.to.section, plan.rollWritten());
    Question asked;
    asked.title = QStringLiteral("Session Changed");
    QStringList lines{heldNow(plan) + QStringLiteral("; no %1 record is on file.").arg(session), QString(),
                      QStringLiteral("%1: %2.").arg(session, place)};
    if (plan.targetOver)
        lines << QStringLiteral("%1 is over (it ended on %2).").arg(session, dayText(AcademicSession::lastDay(session)));
    lines << willOweLine(plan);
    // Lists the later years that moving back would remove and that still owe money. These are
    // recorded years holding nothing, the only kind moveBackLine says can be removed.
    for (const Year &later : plan.later) {
        if (later.recorded && !later.holdsRecords() && later.duePaise > 0)
            lines << QStringLiteral("Moving back removes the %1 record, which owes %2.").arg(later.session,
                                                                                         rupees(later.duePaise));
    }
    asked.text = lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nYes: record %1 alone, as %2; %3 stays as it is.\n").arg(session, place, plan.held.session)
        + moveBackLine(plan) + QStringLiteral("\nCancel: change nothing.");
    asked.buttons = QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel;
    asked.defaultButton = QMessageBox::Cancel;
    return asked;
}

Question forwardQuestion(const Plan &plan)
{
    Question asked;
    // A Skip plan gets its own title; a Forward plan shares the title of the correction questions.
    asked.title = plan.kind == Kind::Skip ? QStringLiteral("Year Skipped") : QStringLiteral("Session Changed");
    asked.text = QStringLiteral("%1 moves from %2 to %3.").arg(studentOf(plan), plan.held.session, plan.change.to.session);
    // The left year is described only when it is on file.
    if (plan.held.recorded)
        asked.text += QStringLiteral("\n\n") + leftYearLine(plan);
    const QString entered = enteredLines(plan);
    if (!entered.isEmpty())
        asked.text += (plan.held.recorded ? QStringLiteral("\n") : QStringLiteral("\n\n")) + entered;
    // Discard, which removes the left year, is offered only when that year has a record; otherwise
    // the choice is to move or not.
    if (plan.held.recorded) {
        asked.text += QStringLiteral("\n\nYes: keep %1 as the year the student left (a promotion).\n"
                                     "Discard: remove %1 as a session typed by mistake (only a year with no receipt "
                                     "and no marks can be removed).\n"
                                     "Cancel: change nothing.")
                          .arg(plan.held.session);
        asked.buttons = QMessageBox::Yes | QMessageBox::Discard | QMessageBox::Cancel;
    } else {
        asked.text += QStringLiteral("\n\nYes: move the student to %1.\nCancel: change nothing.").arg(plan.change.to.session);
        asked.buttons = QMessageBox::Yes | QMessageBox::Cancel;
    }
    asked.defaultButton = QMessageBox::Cancel;
    return asked;
}

Question newChildQuestion(const Plan &plan)
{
    const QString session = plan.change.to.session;
    Question asked;
    asked.defaultButton = QMessageBox::Cancel;
    // For an import, Yes maps to Answer::Change and No to Answer::Keep. The import screen then
    // uses the proposed session, or the box's session when Keep is chosen.
    if (plan.change.writer == Writer::Import) {
        const QString proposed = plan.change.proposedSession;
        asked.title = QStringLiteral("Import Session");
        asked.text = QStringLiteral("The Academic Year box shows %1; a new student is admitted into %2.")
                         .arg(session, proposed);
        if (plan.targetOver)
            asked.text += QStringLiteral("\n\n%1 is over (it ended on %2): each student imported into it owes the "
                                         "fees of that year's class.")
                              .arg(session, dayText(AcademicSession::lastDay(session)));
        asked.text += QStringLiteral("\n\nYes: import the students into %1.\nNo: import them into %2.\n"
                                     "Cancel: import nothing.")
                          .arg(proposed, session);
        asked.buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        return asked;
    }
    // The words of this branch always call the session over, and it uses the roll typed on the
    // change rather than rollWritten().
    asked.title = QStringLiteral("Year Over");
    const QString place = placeWithRoll(plan.change.to.className, plan.change.to.section, plan.change.to.rollNo);
    asked.text = QStringLiteral("%1 is over (it ended on %2). Admit %3 into %1, as %4?\n\n")
                     .arg(session, dayText(AcademicSession::lastDay(session)), studentOf(plan), place)
        + willOweLine(plan)
        + QStringLiteral("\n\nYes: admit the student into %1.\nCancel: change nothing.").arg(session);
    asked.buttons = QMessageBox::Yes | QMessageBox::Cancel;
    return asked;
}

} // namespace

Question question(const Plan &plan)
{
    // An empty Question, with an empty title, is how a caller learns nothing is to be asked.
    if (!plan.asks())
        return Question();
    switch (plan.kind) {
    // Plain changes and corrections ask nothing even when asks() holds, and fall through to the
    // empty Question.
    case Kind::Unchanged:
    case Kind::Correction:
        break;
    case Kind::NewChild:
        return newChildQuestion(plan);
    case Kind::HeldYearCorrection:
        return heldYearQuestion(plan);
    case Kind::EarlierCorrection:
        return earlierYearQuestion(plan);
    case Kind::MissingYear:
        return missingYearQuestion(plan);
    case Kind::Forward:
    case Kind::Skip:
        return forwardQuestion(plan);
    }
    // Also reached when the kind holds a value the switch does not list.
    return Question();
}

Answer answerOf(QMessageBox::StandardButton button)
{
    // Yes changes, No keeps, and Discard takes the other way (moving back or removing a year). Any
    // other button, Cancel among them, cancels.
    switch (button) {
    case QMessageBox::Yes:
        return Answer::Change;
    case QMessageBox::No:
        return Answer::Keep;
    case QMessageBox::Discard:
        return Answer::Other;
    default:
        break;
    }
    return Answer::Cancel;
}

bool promotionAsks(const Promotion &promotion, const QDate &today)
{
    // Asks only when at least one student is ticked and either a session is left out between the
    // two years or the target ended before today. A last day that cannot be read, or that equals
    // today, counts as not over.
    const std::optional<QDate> last = AcademicSession::lastDay(promotion.to.session);
    return !promotion.admissionNos.isEmpty()
        && (!sessionsLeftOut(promotion.fromSession, promotion.to.session).isEmpty() || (last && *last < today));
}

Question promotionQuestion(const Promotion &promotion, qint64 totalDueAfterPaise, const QDate &today)
{
    Question asked;
    // Checked again here so a caller that skips promotionAsks still gets an empty title when
    // nothing needs asking.
    if (!promotionAsks(promotion, today))
        return asked;
    const Place &to = promotion.to;
    const QStringList skipped = sessionsLeftOut(promotion.fromSession, to.session);
    const std::optional<QDate> last = AcademicSession::lastDay(to.session);
    const bool over = last && *last < today;
    // When a year is both skipped and over, the skip gives the title.
    asked.title = skipped.isEmpty() ? QStringLiteral("Year Over") : QStringLiteral("Year Skipped");
    // A Year is filled only with the class and section so its placeText() wording names the target
    // place.
    Year place;
    place.className = to.className;
    place.section = to.section;
    const int students = int(promotion.admissionNos.size());
    QStringList lines{QStringLiteral("%1 %2 from %3 to %4 (%5).")
                          .arg(count(students, "student", "students"),
                               students == 1 ? QStringLiteral("moves") : QStringLiteral("move"),
                               promotion.fromSession, to.session, place.placeText())};
    if (!skipped.isEmpty())
        lines << leftOutLine(skipped, QStringLiteral("these students"));
    if (over)
        lines << QStringLiteral("%1 is over (it ended on %2).").arg(to.session, dayText(last));
    // Whether the dues start today or later follows the target session's first day, as in
    // willOweLine.
    const bool begun = AcademicSession::hasBegun(to.session, today);
    lines << QStringLiteral("They will owe %1 for %2%3 on the fee counter, the defaulters list and the dashboard.")
                 .arg(rupees(totalDueAfterPaise), to.session,
                      begun ? QString()
                            : QStringLiteral(" from %1").arg(dayText(AcademicSession::firstDay(to.session))));
    asked.text = lines.join(QLatin1Char('\n'))
        + QStringLiteral("\n\nYes: promote them into %1 all the same.\nNo: change nothing.").arg(to.session);
    asked.buttons = QMessageBox::Yes | QMessageBox::No;
    // No is the default here, since these buttons offer no Cancel.
    asked.defaultButton = QMessageBox::No;
    return asked;
}

QString savedText(const Plan &plan, Answer answer, const Applied &applied)
{
    QStringList said;
    // A move forward or skip counts as moved unless it was cancelled or kept. An earlier or
    // missing year counts only when Discard moved the student back, so an EarlierCorrection
    // answered Yes says only the applied words.
    const bool moved = (plan.kind == Kind::Forward || plan.kind == Kind::Skip
                        || ((plan.kind == Kind::EarlierCorrection || plan.kind == Kind::MissingYear)
                            && answer == Answer::Other))
        && answer != Answer::Cancel && answer != Answer::Keep;
    if (moved)
        said << QStringLiteral("%1 is now in %2 (%3).")
                    .arg(plan.name.isEmpty() ? plan.change.admissionNo : plan.name, plan.change.to.session,
                         placeWithRoll(plan.change.to.className, plan.change.to.section, plan.rollWritten()));
    if (!applied.words.isEmpty())
        said << applied.words;
    // The sentences are joined by spaces and give empty text when neither part applies.
    return said.join(QLatin1Char(' '));
}

QString admittedIntoText(const QString &session, const QDate &today)
{
    // A blank session gives empty text, which the admission screen leaves out of its message.
    if (session.trimmed().isEmpty())
        return QString();
    if (AcademicSession::hasBegun(session, today))
        return QStringLiteral("Admitted into %1.").arg(session);
    return QStringLiteral("Admitted into %1, which begins on %2; its fees are owed from that day.")
        .arg(session, dayText(AcademicSession::firstDay(session)));
}

QString holdingsText(const Holdings &holdings)
{
    QStringList parts;
    // Receipts come before marks. The paid total shows only when there is at least one receipt.
    if (holdings.receipts > 0)
        parts << QStringLiteral("%1 (%2)").arg(count(holdings.receipts, "receipt", "receipts"), rupees(holdings.paidPaise));
    if (holdings.marks > 0)
        parts << count(holdings.marks, "mark", "marks");
    return parts.isEmpty() ? QStringLiteral("nothing") : parts.join(QStringLiteral(" and "));
}

QString goneText(const QString &admissionNo)
{
    // The number is quoted exactly as given, blanks included, so the office sees the key that was
    // looked up.
    return QStringLiteral("No student record with Admission No \"%1\" exists any more; it may have been removed "
                          "elsewhere. Nothing was changed.")
        .arg(admissionNo);
}

QString removedText(const QString &name, const QString &admissionNo, const Year &year)
{
    // The place, when there is one, is set off by commas inside the sentence; its dues are named
    // when positive, whether or not the year has begun.
    QString text = QStringLiteral("The %1 record of %2").arg(year.session, studentText(name, admissionNo));
    const QString place = year.placeText();
    if (!place.isEmpty())
        text += QStringLiteral(", %1,").arg(place);
    text += QStringLiteral(" was removed: nothing was recorded in it.");
    if (year.duePaise > 0)
        text += QStringLiteral(" Its dues of %1 are no longer owed.").arg(rupees(year.duePaise));
    return text;
}

QString moveBackRefusedText(const Plan &plan)
{
    QStringList words;
    // One sentence for each later year that holds receipts or marks, followed by the refusal. With
    // none holding any, only the refusal is said.
    for (const Year &year : plan.later) {
        if (year.holdsRecords())
            words << QStringLiteral("%1 holds %2 of %3.").arg(year.session, year.recordsText(), studentOf(plan));
    }
    words << QStringLiteral("%1 cannot be moved back to %2: the later year would be dropped with what is recorded in "
                            "it. Nothing was changed.")
                 .arg(studentOf(plan), plan.change.to.session);
    return words.join(QLatin1Char(' '));
}

QString leftYearRefusedText(const Plan &plan)
{
    // The session fills both the first and the second sentence.
    return QStringLiteral("%1 holds %2 of %3. %1 cannot be removed as a session typed by mistake. Nothing was changed.")
        .arg(plan.held.session, plan.held.recordsText(), studentOf(plan));
}

QString correctedText(const Plan &plan)
{
    // A missing year had no record before, so its sentence opens with "A" rather than "The".
    QString text = QStringLiteral("%1 %2 record now holds %3; %4 stays in %5")
                       .arg(plan.kind == Kind::MissingYear ? QStringLiteral("A") : QStringLiteral("The"),
                            plan.change.to.session,
                            placeWithRoll(plan.change.to.className, plan.change.to.section, plan.rollWritten()),
                            plan.name, plan.held.session);
    if (!plan.held.placeText().isEmpty())
        text += QStringLiteral(" (%1)").arg(plan.held.placeText());
    return text + QLatin1Char('.');
}

QString keptText(const Plan &plan)
{
    const Year &left = plan.held;
    QString text = QStringLiteral("%1 is kept as the year %2 left").arg(left.session, plan.name);
    const QString place = left.placeText();
    if (!place.isEmpty())
        text += QStringLiteral(" (%1)").arg(place);
    // Dues of a year not yet begun are not named, by the same rule as leftYearLine.
    const qint64 due = AcademicSession::hasBegun(left.session, plan.today) ? left.duePaise : 0;
    if (due > 0)
        text += QStringLiteral("; it still owes %1").arg(rupees(due));
    return text + QLatin1Char('.');
}

QString overtakenText(const Plan &plan)
{
    // Tells the clerk to reopen the record, since the years read into the form no longer match
    // what is stored.
    return QStringLiteral("The years of %1 were changed on another desk while this form was open. Nothing was saved: "
                          "open the record again to see it as it stands now.")
        .arg(studentOf(plan));
}

QString promotionRefusedText(const Plan &plan, const QString &fromSession)
{
    // A student already in the target session is told so. Any other held year is named against the
    // session the promotion list was read in.
    if (plan.held.session == plan.change.to.session)
        return QStringLiteral("%1 is in %2 already.").arg(studentOf(plan), plan.change.to.session);
    return QStringLiteral("%1 is in %2 now, not in %3, the session the list was fetched in.")
        .arg(studentOf(plan), plan.held.session, fromSession);
}

} // namespace SessionMove
