// The fee structure of a class (or the global default) and session: its 29 particulars, reading and saving.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <optional>

namespace FeeStructureData {

// The screen's own CREATE statement (the one start-up runs).
QString createTableStatement();

// The 29 fixed particulars, in grid order.
QStringList particulars();

// The particulars as rows of their own (fee_structure_particulars), which
// the rule of the dues ranks the spellings of one fee by
// (FeeDues::shownParticular): the table, and the statement that writes the
// list into it (empty).
QString particularsTableStatement();
QString particularsFillStatement();

// Whether the stored particulars are other than the list (an earlier
// version's list, rows another tool changed) or could not be read.
bool particularsStale(const QSqlDatabase &db);

// Writes the list as the stored particulars, in place of what they held,
// and then every kept cart of the structures that the change moves
// (FeeDues::refreshCarts). Inside the caller's transaction; false with the
// failed statement's error.
bool storeParticulars(const QSqlDatabase &db, QSqlError *error = nullptr);

// The target classes: "College Default (Global)" and then every class name
// of `classes` (trimmed, oldest first). *ok, when given, tells whether the
// class read ran; the global entry is there either way.
QStringList targetClasses(const QSqlDatabase &db, bool *ok = nullptr);

struct StoredAmount
{
    QString particular;       // as stored, trimmed
    double amount = 0.0;
    // The particular of the list whose fee this is (the same fee head:
    // FeeDues::sameFeeHead), spelt as the list spells it; empty for a fee
    // the list has no particular for.
    QString gridParticular;
};

// The stored amounts of a class and session, one for each fee head: the
// row the dues read of it (FeeDues::headRow), in the order written; *ok is
// false when the read failed.
QList<StoredAmount> loadStructure(const QSqlDatabase &db, const QString &className, const QString &session,
                                  bool *ok = nullptr);

// What saving a structure touches in a session that already has receipts:
// a year closed and receipted is not rewritten without a question.
struct SessionReceipts
{
    bool hasReceipts = false;
    // The students whose dues follow the structure saved, by the rule of the
    // dues: those recorded in the class in the session; for "College
    // Default (Global)", those whose class has no fee structure of its own
    // in the session.
    qint64 students = 0;
};

// Nothing when a read failed (the driver's text in *error).
std::optional<SessionReceipts> readSessionReceipts(const QSqlDatabase &db, const QString &className,
                                                   const QString &session, QString *error = nullptr);

struct SaveResult
{
    bool ok = false;
    QString error;   // the driver's text, or the refusal's words
    bool refused = false;   // a text may not be stored (FieldText); nothing was written
};

// A particular of the grid as it is saved: its amount now and the amount
// the grid showed for it when it was loaded.
struct GridLine
{
    QString particular;
    qint64 paise = 0;
    qint64 shownPaise = 0;

    bool changed() const { return paise != shownPaise; }
};

// Saves the grid for the class and session in one transaction; a failure
// (the commit's included) leaves nothing of the save. Only the fees the
// grid changed are written: each onto its fee head's row the dues read,
// whatever its spelling, the head's other spellings removed (one row for
// the fee afterwards); a fee stored under no spelling of it yet is written
// under the particular. A particular left as shown is written only where
// its class and session hold no row of its fee at all (at the amount
// shown); a fee the grid did not show, or showed and kept, stays as it is.
// A class, session or particular holding what no stored text may is
// refused before anything is written.
SaveResult saveStructure(const QSqlDatabase &db, const QString &className, const QString &session,
                         const QList<GridLine> &lines);

} // namespace FeeStructureData
