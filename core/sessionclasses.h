// The classes a class chooser offers: the class list's, and those the school's records still hold, so a class deleted or renamed stays reachable for its years.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The class list (classes) names today's classes only. A class deleted from
// it, or deleted and added again under a new name, keeps its students'
// years, marks and dues under the old name, and every screen that reads a
// class's records must still be able to choose it. Every class chooser
// offers the class list's names first, as before, then the classes the
// records name that the list does not, in name order.
namespace SessionClasses {

// The class list's names: each non-empty name once, trimmed, in the order
// the classes were added. Empty when the list cannot be read.
QStringList listed(const QSqlDatabase &db);

// The classes a chooser offers for one session: listed(), then each class
// the areas' records name in that session (Schema::Area::classesOfSession:
// a student recorded in it, marks typed under it), in name order. The
// results screens (marks sheet, master marksheet, report cards, merit list)
// choose by it.
QStringList ofSession(const QSqlDatabase &db, const QString &session);

// The classes students stand in now, whatever their session: listed(), then
// each class the areas' records hold now (Schema::Area::classesStandingNow),
// in name order. The screens that find students by the class they stand in
// (the promotion's source, the defaulters' filter) choose by it.
QStringList standingNow(const QSqlDatabase &db);

} // namespace SessionClasses
